#pragma once
// The figures and texts of the reward HUD as pure functions of the account and the counters,
// so each rule can be checked on its own: the balance, the two withdrawal hints, the notice
// line, the progress packet's bar and claims, and the countdown.

#include <string>

namespace hud {

// The balance as shown: the amount times the display multiplier, "0.00" + "元".
std::string BalanceText(float userAmount, float multiplier);
// Demonstration mode shows the multiplier alone, times 100.
std::string DemoBalanceText(float multiplier);

// m of the money hint in hundredths of a yuan: floor(userAmount x 83.33 x 100).
long long MoneyHintHundredths(float userAmount);
// "可提现" from 30 yuan, otherwise what is still to earn.
std::string MoneyHintText(float userAmount);
// The ratio hint for a level and the pictures still needed; above level 16 the money hint.
std::string RatioHintText(int userLevel, int nextRatioStage, float userAmount);

// One withdrawal notice.
std::string NoticeText(const std::string& userName, float cashAmount);
// A text of 16 or more characters (tags included, so every notice line) rolls across the
// strip; a shorter one stays still.
bool NoticeRolls(const std::string& text);

// The progress bar for a number of finished pictures.
struct ScheduleBar {
    bool longCycle = false;
    int steps = 3;
    int filled = 0;  // x: markers shown, fill = x / steps
};
ScheduleBar ScheduleBarFor(int finished);

// Whether the picture just finished completes a cycle, and that cycle's steps.
struct ScheduleClaim {
    int steps = 3;
    bool due = false;
};
ScheduleClaim ScheduleClaimFor(int finished);

// The countdown text of whole seconds, "hh:mm:ss".
std::string CountDownText(long long seconds);
// Whole seconds from `nowTicks` (DateTime ticks) to the next midnight, 1..86400.
long long SecondsToNextMidnight(long long nowTicks);

}  // namespace hud
