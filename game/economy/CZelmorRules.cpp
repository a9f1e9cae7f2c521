// The bridge's reward amounts: what the eCPM of a watched video is worth.
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "game/economy/CZelmor.h"
#include "game/economy/CZelmorNumbers.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/utils/Tools.h"
#include "game/net/configJson.h"
#include "game/persistence/PlayerDataMgr.h"

namespace {

using namespace zelmor_numbers;

// A tier text of the net-ratio rule; a bad element is a broken configuration.
float TierNumber(const std::string& text) {
    // Stricter than FloatOrZero, which GetRedPacketByEcpm_New uses: a bad element throws out of
    // GetRedPacketByEcpm instead of counting as zero.
    if (const auto value = ParseFloat(text)) {
        return *value;
    }
    throw std::invalid_argument("eCPM tier bound is not a number");
}

}  // namespace

std::optional<float> CZelmor::RewardEcpm() {
    const std::string& text = PathConfig::rewardEcpmNum();
    // No text means no eCPM was reported, which is not logged; text that does not parse is. Both
    // give an empty result. Zero and negative numbers pass through, so callers test the sign
    // themselves.
    if (text.empty()) {
        return std::nullopt;
    }
    const auto value = ParseFloat(text);
    if (!value) {
        // The value itself stays out of the log: it comes from the ad network.
        Tools::Debug(GlobalEnum::DebugColor::Red, "reward eCPM is not a number (" +
                                                      std::to_string(text.size()) +
                                                      " characters); no reward");
    }
    return value;
}

// The shared entry check of the V2 and New rules: a value returned from here is above zero, and
// goldTollageList has at least one entry, which New relies on when it calls front().
std::optional<float> CZelmor::TieredRewardEcpm() {
    if (PathConfig::rewardEcpmNum().empty() || Config().goldTollageList.empty()) {
        return std::nullopt;
    }
    const std::optional<float> e = RewardEcpm();
    if (!e || *e <= 0.0f) {
        return std::nullopt;
    }
    return e;
}

int CZelmor::GetRedPacketByEcpm_V2() {
    const configJson& config = Config();
    const std::optional<float> e = TieredRewardEcpm();
    if (!e) {
        return 0;
    }
    UserGameContentTwo& two = PlayerDataMgr::Instance().m_UserGameContentTwo;
    // A total that is zero or negative is seeded from the configuration. It changes the user
    // record in memory; nothing is saved here.
    if (two.redGoldTotalNum <= 0.0f) {
        two.redGoldTotalNum = config._newGold;
    }
    const float scaled = *e * 6.5f;
    // An eCPM of 4000 is scaled to 26000, halved to 13000 and divided by 1000, which gives 13.
    const int amount = ToInteger(static_cast<double>(scaled) * 0.5 / 1000.0);
    PathConfig::CurGoldNum() = amount;
    return amount;
}

int CZelmor::GetRedPacketByEcpm_New() {
    const configJson& config = Config();
    const std::optional<float> e = TieredRewardEcpm();
    if (!e) {
        return 0;
    }
    const GoldTollage& tier = config.goldTollageList.front();
    UserGameContentTwo& two = PlayerDataMgr::Instance().m_UserGameContentTwo;
    if (two.goldAccumulativeTotalNum <= 0) {
        two.goldAccumulativeTotalNum = config.newGold;
    }
    // With an eCPM of 100 and a return ratio of 0.5 the steps run 650, 325, 3250000 and 3250.
    float goldValue = *e * 6.5f;
    goldValue *= tier.goldReturnRatio;
    goldValue *= 10000.0f;
    goldValue /= 1000.0f;
    const int gold = ToInteger(goldValue);
    PathConfig::CurGoldNum() = gold;

    const std::vector<std::string> lows = Split(tier.minRange);
    const std::vector<std::string> highs = Split(tier.maxRange);
    const std::vector<std::string> ratios = Split(tier.tollageRatio);
    const std::vector<std::string> deducts = Split(tier.tollageDeduct);
    // The four lists are read in parallel by index, so they must have equal lengths. A mismatch
    // returns 0, though CurGoldNum already holds the gold computed above.
    if (lows.size() != highs.size() || lows.size() != ratios.size() ||
        lows.size() != deducts.size()) {
        return 0;
    }
    // Summed in 64 bits because the total and the gold together could exceed an int. With a total
    // of 1000, gold of 3250 and a base of 500, x is 3750; a sum below the base is raised to 0.
    const std::int64_t over =
        std::int64_t{two.goldAccumulativeTotalNum} + gold - tier.deductBaseNum;
    const auto x = static_cast<float>(std::max<std::int64_t>(0, over));

    // Lower bounds exclusive, upper inclusive; past every tier the last one applies.
    float ratio = 0.0f;
    float deduct = 0.0f;
    // Ratio and deduct are assigned before the range test, which is how the last tier stays in
    // force when none matches.
    for (size_t i = 0; i < lows.size(); ++i) {
        ratio = FloatOrZero(ratios[i]) / 100.0f;
        deduct = FloatOrZero(deducts[i]);
        if (FloatOrZero(lows[i]) < x && x <= FloatOrZero(highs[i])) {
            break;
        }
    }
    // For x 3750 in a tier of 20 percent with a deduct of 300, the toll is 750 less 300, so 450.
    const int toll = ToInteger(ratio * x - deduct);
    PathConfig::CurGoldTollageNum() = toll;
    // The toll is worked out on the accumulated total, so the earlier toll is added back. With 400
    // taken before, 400 + 3250 - 450 leaves 3200, and just the 50 of new toll is charged.
    return two.lastTollageNum + gold - toll;
}

float CZelmor::GetRedPacketByEcpm() {
    const configJson& config = Config();
    if (PathConfig::rewardEcpmNum().empty() || config.minEcpmRange.empty() ||
        config.maxEcpmRange.empty() || config.netEcpmRatio.empty()) {
        return 0.0f;
    }
    const std::optional<float> e = RewardEcpm();
    if (!e || *e <= 0.0f) {
        return 0.0f;
    }
    const std::vector<std::string> lows = Split(config.minEcpmRange);
    const std::vector<std::string> highs = Split(config.maxEcpmRange);
    const std::vector<std::string> ratios = Split(config.netEcpmRatio);
    // The test for an empty list matters as well: the fallback at the end indexes the result of
    // max_element, which needs at least one tier.
    if (lows.size() != highs.size() || lows.size() != ratios.size() || lows.empty()) {
        return 0.0f;
    }
    std::vector<float> low;
    std::vector<float> high;
    std::vector<float> ratio;
    // Every tier is converted before the search starts, so one bad number throws even when an
    // earlier tier would have matched.
    for (size_t i = 0; i < lows.size(); ++i) {
        low.push_back(TierNumber(lows[i]));
        high.push_back(TierNumber(highs[i]));
        ratio.push_back(TierNumber(ratios[i]));
    }
    // For an eCPM of 100 and a ratio of 0.5 this gives 0.1, 0.05, 0.325 and finally 3250.
    const auto worth = [&](size_t i) { return *e / 1000.0f * ratio[i] * 6.5f * 10000.0f; };
    // Lower bounds inclusive, upper exclusive.
    for (size_t i = 0; i < low.size(); ++i) {
        if (low[i] <= *e && *e < high[i]) {
            return worth(i);
        }
    }
    // Reached when the eCPM lies below, between or above the tiers. The tier with the highest
    // upper bound applies, and the first of them if several share it.
    const auto widest = std::max_element(high.begin(), high.end()) - high.begin();
    return worth(static_cast<size_t>(widest));
}
