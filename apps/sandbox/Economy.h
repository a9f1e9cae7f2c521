#pragma once
// The reward and withdrawal rules of the sandbox economy: what a rewarded video, a scene reward
// and a withdrawal are worth and the limits that apply. Money is counted in coins, ten-thousandths
// of a yuan, everywhere inside the backend. The values load from a JSON file (members named as
// the fields; missing members keep the defaults below).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/json/Record.h"
#include "game/net/protocol/ServerRecords.h"

namespace sandbox {

constexpr std::int64_t kCoinsPerYuan = 10000;
constexpr std::int64_t kCoinsPerCent = 100;

// One withdrawal ratio gear of the scene strategy list; players move up one gear per
// successful withdrawal until the last.
struct RatioGear {
    std::string id;
    std::string sceneCode;
    std::string sceneName;
    std::string ratio;
};
GAME_RECORD(RatioGear, id, sceneCode, sceneName, ratio)

// One step of a scene that pays by the qualify number it is claimed with.
struct SceneTier {
    int qualifyNum = 0;
    int amount = 0;
};
GAME_RECORD(SceneTier, qualifyNum, amount)

// A scene reward of "/scene/reward/v2". `amount` is in units of 1/unitsPerYuan yuan, the unit
// the game expects for that scene (100: hundredths, 10000: ten-thousandths). Limits of 0 mean
// unlimited; the daily limit counts per qualify number. A scene with tiers pays the amount of
// the tier whose qualify number it is claimed with and refuses any other number.
struct ScenePrize {
    std::string sceneCode;
    std::string sceneName;
    std::string id;
    int qualifyNum = 1;
    int amount = 0;
    int unitsPerYuan = 100;
    int dailyLimit = 0;
    int lifeLimit = 0;
    std::vector<SceneTier> tiers;
};
GAME_RECORD(ScenePrize, sceneCode, sceneName, id, qualifyNum, amount, unitsPerYuan, dailyLimit,
            lifeLimit, tiers)

// One band of the simulated ad network's eCPM draw: a band is picked by weight, then an eCPM
// uniformly inside it (to two decimals).
struct EcpmDrawBand {
    double min = 0;
    double max = 0;
    int weight = 1;
};
GAME_RECORD(EcpmDrawBand, min, max, weight)

struct EconomyRules {
    // eCPM bands: reward cents = eCPM × netRatio of the band ÷ 10 (the share of one impression).
    std::vector<double> ecpmBandMin{0.00,  2.99,  6.99,   7.99,   8.99,   9.99,  11.99,
                                    13.99, 86.99, 146.99, 292.99, 366.99, 466.99};
    std::vector<double> ecpmBandMax{2.99,  6.99,   7.99,   8.99,   9.99,   11.99,  13.99,
                                    86.99, 146.99, 292.99, 366.99, 466.99, 9999.99};
    std::vector<double> netEcpmRatio{0.50, 0.40, 0.42, 0.44, 0.46, 0.48, 0.50,
                                     0.52, 0.52, 0.52, 0.52, 0.52, 0.52};
    double maxEcpm = 100000;
    int minRewardCents = 1;
    int maxRewardCents = 300;
    // eCPM rewards credited per day; beyond it a confirmation answers 0.
    int dailyEcpmCapCents = 3000;
    // Extra coins frozen into the piggy bank per eCPM reward, as a share of it; released the
    // next day by "/account/yesterdayCoin/take".
    double piggyShare = 0.1;

    // The simulated rewarded-video network: its name on every impression, the eCPM it pays
    // and whether a client may ask for a given eCPM (the headless host's tests do).
    std::string adNetworkName = "SandboxAds";
    std::vector<EcpmDrawBand> adEcpmDraw{{50, 200, 6}, {200, 600, 3}, {600, 2000, 1}};
    bool adAllowRequestedEcpm = true;

    std::int64_t withdrawMinCoins = 3000;  // 0.3 yuan
    int withdrawDailyCount = 3;
    std::int64_t withdrawDailySumCoins = 500000;  // 50 yuan

    int indulgeStatus = 0;
    std::string riskLevel = "normal";
    // Tags the RTA query reports for every device (empty: clean).
    std::vector<int> deviceRiskTags;

    std::vector<RatioGear> ratioGears{{"2001", "withdrawal_1", "首次提现", "1"},
                                      {"2002", "withdrawal_2", "二档提现", "0.5"},
                                      {"2003", "withdrawal_3", "三档提现", "0.4"},
                                      {"2004", "withdrawal_4", "四档提现", "0.3"}};
    std::vector<ScenePrize> scenes{
        {"test_new", "新人红包", "3001", 1, 50, 100, 0, 1, {}},
        {"pop_reward", "气泡红包", "3002", 1, 3000, 10000, 30, 0, {}},
        // The daily dividends: the level a row needs, and what it pays (as the game's rows say).
        {"real_withdrawal",
         "每日分红",
         "3003",
         1,
         30,
         100,
         1,
         0,
         {{2, 10}, {4, 30}, {9, 50}, {13, 80}, {17, 100}, {29, 150}, {35, 200}, {40, 300}}},
        {"tuse_ExtraReward1", "涂色礼物", "3004", 1, 2000, 10000, 10, 0, {}},
        {"tuse_ExtraReward2", "涂色礼物", "3005", 1, 3000, 10000, 10, 0, {}},
    };
    std::vector<WithdrawRecords> withdrawOptions{
        {"4001", "0.3元", 0.3, "新人专享", 1, 1, 0},
        {"4002", "1元", 1.0f, "每日可提", 1, 0, 0},
        {"4003", "5元", 5.0f, "每日可提", 1, 0, 0},
    };
};
GAME_RECORD(EconomyRules, ecpmBandMin, ecpmBandMax, netEcpmRatio, maxEcpm, minRewardCents,
            maxRewardCents, dailyEcpmCapCents, piggyShare, adNetworkName, adEcpmDraw,
            adAllowRequestedEcpm, withdrawMinCoins, withdrawDailyCount, withdrawDailySumCoins,
            indulgeStatus, riskLevel, deviceRiskTags, ratioGears, scenes, withdrawOptions)

class EconomyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads and checks a rules file; throws EconomyError naming the file and the problem.
EconomyRules LoadEconomyRules(const std::filesystem::path& path);
void ValidateEconomyRules(const EconomyRules& rules);

// The eCPM of a confirmation form: a finite decimal from 0 to rules.maxEcpm, or nothing.
std::optional<double> ParseEcpm(std::string_view text, const EconomyRules& rules);

// Cents for one rewarded video, before the daily cap.
int EcpmRewardCents(double ecpm, const EconomyRules& rules);

// What is left of today's eCPM allowance after creditedTodayCents.
int CapEcpmReward(int cents, std::int64_t creditedTodayCents, const EconomyRules& rules);

const ScenePrize* FindScene(const EconomyRules& rules, std::string_view sceneCode);
// Coins of an amount in units of 1/unitsPerYuan yuan.
std::int64_t SceneCoins(int amount, int unitsPerYuan);

// The gear a player is on after `withdrawals` successful withdrawals.
const RatioGear& CurrentGear(const EconomyRules& rules, std::int64_t withdrawals);

// The yuan of an amount in coins, as the answer records carry it: the double nearest to the exact
// decimal, which JSON writes back as that decimal (3000 coins: 0.3, 12500: 1.25).
double CoinsToYuan(std::int64_t coins);

}  // namespace sandbox
