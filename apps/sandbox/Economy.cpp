/*
 * Loads and checks the economy rules, then computes rewards, scene payouts and withdrawal gears
 * from them. The functions keep no state: the rules, the cents already credited today and the
 * number of withdrawals are passed in by the caller. LoadEconomyRules runs ValidateEconomyRules on
 * what it parsed, and the calculations rely on that check, for example on band lists of equal
 * length and at least one gear. For a video, EcpmRewardCents gives the uncapped reward and
 * CapEcpmReward cuts it to what the day still allows.
 */
#include "apps/sandbox/Economy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sandbox {

EconomyRules LoadEconomyRules(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw EconomyError("cannot read economy rules " + path.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    EconomyRules rules;
    try {
        rules = RecordFromText<EconomyRules>(text.str());
    } catch (const std::exception& error) {
        throw EconomyError(path.string() + ": " + error.what());
    }
    try {
        ValidateEconomyRules(rules);
    } catch (const EconomyError& error) {
        throw EconomyError(path.string() + ": " + error.what());
    }
    return rules;
}

void ValidateEconomyRules(const EconomyRules& rules) {
    const auto bands = rules.ecpmBandMin.size();
    if (bands == 0 || rules.ecpmBandMax.size() != bands || rules.netEcpmRatio.size() != bands) {
        throw EconomyError("eCPM band lists must be non-empty and of one length");
    }
    if (rules.ratioGears.empty()) {
        throw EconomyError("at least one ratio gear is needed");
    }
    if (rules.withdrawMinCoins <= 0 || rules.withdrawDailyCount < 0 ||
        rules.withdrawDailySumCoins < 0 || rules.dailyEcpmCapCents < 0 ||
        rules.minRewardCents < 0 || rules.maxRewardCents < rules.minRewardCents ||
        rules.piggyShare < 0 || rules.piggyShare > 1) {
        throw EconomyError("limits out of range");
    }
    if (rules.adNetworkName.empty() || rules.adEcpmDraw.empty()) {
        throw EconomyError("the ad network needs a name and at least one eCPM band");
    }
    for (const auto& band : rules.adEcpmDraw) {
        // Written as a negated condition so that a NaN bound, for which every comparison is false,
        // is refused as well.
        if (!(band.min >= 0 && band.min <= band.max && band.max <= rules.maxEcpm) ||
            band.weight <= 0) {
            throw EconomyError("eCPM draw bands need 0 <= min <= max <= maxEcpm and a weight");
        }
    }
    for (const auto& scene : rules.scenes) {
        // Both values divide kCoinsPerYuan evenly, so SceneCoins never has to round.
        if (scene.unitsPerYuan != 100 && scene.unitsPerYuan != 10000) {
            throw EconomyError("scene " + scene.sceneCode + ": unitsPerYuan must be 100 or 10000");
        }
        if (scene.amount < 0) {
            throw EconomyError("scene " + scene.sceneCode + ": negative amount");
        }
    }
}

std::optional<double> ParseEcpm(std::string_view text, const EconomyRules& rules) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Comparing the end pointer refuses trailing text: "1e3" stops at the "e" in fixed format.
    // from_chars also accepts "inf" and "nan", hence the isfinite test.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 0 || value > rules.maxEcpm) {
        return std::nullopt;
    }
    return value;
}

int EcpmRewardCents(double ecpm, const EconomyRules& rules) {
    if (ecpm <= 0) {
        return 0;
    }
    std::size_t band = 0;
    bool found = false;
    for (std::size_t i = 0; i < rules.ecpmBandMin.size(); ++i) {
        // Bands include their lower bound and exclude the upper one, so with the default rules
        // 2.99 belongs to the second band.
        if (rules.ecpmBandMin[i] <= ecpm && ecpm < rules.ecpmBandMax[i]) {
            band = i;
            found = true;
            break;
        }
    }
    if (!found) {
        // Above every band: the band with the greatest upper bound.
        for (std::size_t i = 1; i < rules.ecpmBandMax.size(); ++i) {
            if (rules.ecpmBandMax[i] > rules.ecpmBandMax[band]) {
                band = i;
            }
        }
    }
    // With the default rules an eCPM of 300 has ratio 0.52: 300 × 0.52 ÷ 10 = 15.6, paid as 15
    // cents. The tiny addend keeps a product that should be whole, but lands just below it in
    // binary, from losing a cent.
    const double cents = std::floor(ecpm * rules.netEcpmRatio[band] / 10.0 + 1e-9);
    // Clamped while still a double, so a huge eCPM cannot overflow the int. An eCPM of 1 gives
    // 0.05, floored to 0 and raised to the default minimum of 1 cent.
    const double clamped = std::clamp(cents, static_cast<double>(rules.minRewardCents),
                                      static_cast<double>(rules.maxRewardCents));
    return static_cast<int>(clamped);
}

int CapEcpmReward(int cents, std::int64_t creditedTodayCents, const EconomyRules& rules) {
    const std::int64_t left = rules.dailyEcpmCapCents - creditedTodayCents;
    if (left <= 0 || cents <= 0) {
        return 0;
    }
    // With a cap of 3000 and 2990 credited, a reward of 15 is cut to 10.
    return static_cast<int>(std::min<std::int64_t>(cents, left));
}

// The first match wins if a code occurs twice. The pointer refers into rules.scenes, so it is
// valid only while the rules live unchanged.
const ScenePrize* FindScene(const EconomyRules& rules, std::string_view sceneCode) {
    for (const auto& scene : rules.scenes) {
        if (scene.sceneCode == sceneCode) {
            return &scene;
        }
    }
    return nullptr;
}

std::int64_t SceneCoins(int amount, int unitsPerYuan) {
    // Widened before multiplying, so the product cannot overflow an int. 50 at 100 units per yuan
    // is 5000 coins; 3000 at 10000 is 3000.
    return static_cast<std::int64_t>(amount) * kCoinsPerYuan / unitsPerYuan;
}

const RatioGear& CurrentGear(const EconomyRules& rules, std::int64_t withdrawals) {
    const auto last = static_cast<std::int64_t>(rules.ratioGears.size()) - 1;
    // With four gears, 0 withdrawals give the first and 3 or more the last. An empty gear list
    // would make the clamp bounds invalid, which ValidateEconomyRules rules out.
    return rules
        .ratioGears[static_cast<std::size_t>(std::clamp<std::int64_t>(withdrawals, 0, last))];
}

double CoinsToYuan(std::int64_t coins) {
    // One correctly rounded division: a product with 0.0001 would miss the nearest double.
    return static_cast<double>(coins) / static_cast<double>(kCoinsPerYuan);
}

}  // namespace sandbox
