#include "game/screens/hud/HudFigures.h"

#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Money.h"

namespace hud {

namespace {

constexpr long long kWithdrawHintHundredths = 3000;  // 30 yuan
// 83.33 in hundredths keeps the product exact: millionths x 8333 in 1e-8 yuan.
constexpr long long kHintFactorHundredths = 8333;
constexpr int kRatioHintLevels = 16;
constexpr long long kSecondsPerDay = 86400;
constexpr int kNoticeRollLength = 16;

}  // namespace

std::string BalanceText(float userAmount, float multiplier) {
    // Through millionths, so the float product's noise never tips a rounding.
    const double shown = static_cast<double>(money::Micros(static_cast<double>(userAmount) *
                                                           static_cast<double>(multiplier))) /
                         1e6;
    return FormatNumber(shown, "0.00") + "元";
}

std::string DemoBalanceText(float multiplier) {
    return BalanceText(multiplier, 100.0f);
}

long long MoneyHintHundredths(float userAmount) {
    // millionths x 8333 / 10^6 = yuan x 83.33 x 100
    return money::FloorDiv(money::Micros(static_cast<double>(userAmount)) * kHintFactorHundredths,
                           1'000'000);
}

std::string MoneyHintText(float userAmount) {
    const long long m = MoneyHintHundredths(userAmount);
    if (m >= kWithdrawHintHundredths) {
        return "可提现";
    }
    return Format("<color=#931100>再赚<color=#F22C28>{0:N2}元</color>\n可提现</color>",
                  money::Yuan(kWithdrawHintHundredths - m));
}

std::string RatioHintText(int userLevel, int nextRatioStage, float userAmount) {
    if (userLevel > kRatioHintLevels) {
        return MoneyHintText(userAmount);
    }
    return Format("<color=#931100>累计涂色<color=#F22C28>{0}张</color>\n可提升提现比率</color>",
                  nextRatioStage);
}

std::string NoticeText(const std::string& userName, float cashAmount) {
    return Format("恭喜 <color=#ffde00>{0}</color> 成功提现<color=#FD3030>{1}</color>元!", userName,
                  cashAmount);
}

bool NoticeRolls(const std::string& text) {
    // Characters of the text as set, its colour tags included; not bytes (every byte but a
    // continuation byte starts one).
    int characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters >= kNoticeRollLength;
}

ScheduleBar ScheduleBarFor(int finished) {
    ScheduleBar bar;
    bar.longCycle = finished >= 12;
    bar.steps = bar.longCycle ? 5 : 3;
    const int n = bar.longCycle ? finished - 12 : finished;
    bar.filled = ((n % bar.steps) + bar.steps) % bar.steps;
    return bar;
}

ScheduleClaim ScheduleClaimFor(int finished) {
    ScheduleClaim claim;
    // The twelfth picture still ends a short cycle.
    claim.steps = finished < 13 ? 3 : 5;
    const int r = claim.steps == 3 ? finished % 3 : (finished - 12) % 5;
    claim.due = r == 0 && finished > 0;
    return claim;
}

std::string CountDownText(long long seconds) {
    return FormatDuration(static_cast<double>(seconds), "hh\\:mm\\:ss");
}

long long SecondsToNextMidnight(long long nowTicks) {
    const long long intoDay = (nowTicks % DateTime::TicksPerDay) / DateTime::TicksPerSecond;
    return kSecondsPerDay - intoDay;
}

}  // namespace hud
