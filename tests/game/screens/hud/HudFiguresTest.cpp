// The HUD's rules as figures: the balance, the hints, the notice length and the progress
// packet's two cycles.
#include "game/screens/hud/HudFigures.h"

#include <gtest/gtest.h>

#include "game/framework/utils/DateTime.h"

namespace {

// Feeds literal amounts, levels, picture counts and times straight into the functions of the hud
// namespace and compares the exact text or number that comes back, with no view opened. The tests
// share no state, so their order doesn't matter. The two table tests name the current row through
// SCOPED_TRACE, and EXPECT lets the later rows run after a mismatch.
TEST(HudFiguresTest, BalanceIsTheAmountTimesTheMultiplierToTheCent) {
    // The 0.29 row tells rounding from cutting off: 0.29f lies slightly below 0.29, so its exact
    // product with 100 is just under 29, and cut to cents that would read 28.99.
    const struct {
        float amount;
        float multiplier;
        const char* shown;
    } cases[] = {
        {0.3f, 100.0f, "30.00元"},       {0.29f, 100.0f, "29.00元"}, {0.0f, 100.0f, "0.00元"},
        {1.23f, 83.333336f, "102.50元"}, {12.5f, 0.0f, "0.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " x " << c.multiplier);
        EXPECT_EQ(hud::BalanceText(c.amount, c.multiplier), c.shown);
    }
    EXPECT_EQ(hud::DemoBalanceText(0.88f), "88.00元");
}

TEST(HudFiguresTest, MoneyHintCountsWhatIsLeftToThirtyYuan) {
    // 0.3 x 83.33 = 24.999 is cut to 2499 hundredths, not rounded to 2500, which leaves 30.00 -
    // 24.99 = 5.01 to earn.
    EXPECT_EQ(hud::MoneyHintHundredths(0.3f), 2499);
    EXPECT_EQ(hud::MoneyHintText(0.3f),
              "<color=#931100>再赚<color=#F22C28>5.01元</color>\n可提现</color>");
    EXPECT_EQ(hud::MoneyHintHundredths(0.37f), 3083);
    EXPECT_EQ(hud::MoneyHintText(0.37f), "可提现");
    EXPECT_EQ(hud::MoneyHintText(0.0f),
              "<color=#931100>再赚<color=#F22C28>30.00元</color>\n可提现</color>");
    // 0.36 x 83.33 = 29.9988: not yet 30.
    EXPECT_EQ(hud::MoneyHintText(0.36f),
              "<color=#931100>再赚<color=#F22C28>0.01元</color>\n可提现</color>");
}

TEST(HudFiguresTest, RatioHintGivesWayToTheMoneyHintAboveLevelSixteen) {
    EXPECT_EQ(hud::RatioHintText(16, 3, 0.3f),
              "<color=#931100>累计涂色<color=#F22C28>3张</color>\n可提升提现比率</color>");
    // Above sixteen the picture count of 3 no longer matters; 0.37 alone decides, and it is
    // already past thirty.
    EXPECT_EQ(hud::RatioHintText(17, 3, 0.37f), "可提现");
}

TEST(HudFiguresTest, TextsOfSixteenCharactersRollAndEveryNoticeLineHasThem) {
    EXPECT_EQ(hud::NoticeText("小确幸", 12.5f),
              "恭喜 <color=#ffde00>小确幸</color> 成功提现<color=#FD3030>12.5</color>元!");
    // Characters, not bytes: fifteen Chinese characters are 45 bytes.
    EXPECT_FALSE(hud::NoticeRolls("恭喜小明成功提现零点三元红包啊"));
    EXPECT_TRUE(hud::NoticeRolls("恭喜小明成功提现零点三元红包啊!"));
    // The colour tags count, so even the shortest notice rolls on.
    EXPECT_TRUE(hud::NoticeRolls(hud::NoticeText("A", 1.0f)));
}

TEST(HudFiguresTest, ProgressPacketRunsShortCyclesToTwelveThenLongOnes) {
    // Below 12 the bar fills by finished % 3, from 12 on by (finished - 12) % 5, so 24 shows 2. A
    // packet is due when that remainder is 0, except at 0 finished. At 12 the bar is already long
    // while the claim still has 3 steps, because it closes the last short cycle.
    const struct {
        int finished;
        bool longCycle;
        int filled;
        bool due;
        int claimSteps;
    } cases[] = {
        {0, false, 0, false, 3},  {1, false, 1, false, 3}, {2, false, 2, false, 3},
        {3, false, 0, true, 3},   {6, false, 0, true, 3},  {9, false, 0, true, 3},
        {11, false, 2, false, 3}, {12, true, 0, true, 3},  {13, true, 1, false, 5},
        {16, true, 4, false, 5},  {17, true, 0, true, 5},  {18, true, 1, false, 5},
        {22, true, 0, true, 5},   {24, true, 2, false, 5}, {27, true, 0, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finished << " finished");
        const hud::ScheduleBar bar = hud::ScheduleBarFor(c.finished);
        EXPECT_EQ(bar.longCycle, c.longCycle);
        EXPECT_EQ(bar.steps, c.longCycle ? 5 : 3);
        EXPECT_EQ(bar.filled, c.filled);
        const hud::ScheduleClaim claim = hud::ScheduleClaimFor(c.finished);
        EXPECT_EQ(claim.due, c.due);
        EXPECT_EQ(claim.steps, c.claimSteps);
    }
}

TEST(HudFiguresTest, CountdownRunsToTheNextMidnight) {
    // Midnight itself counts a whole day ahead, not zero.
    EXPECT_EQ(hud::SecondsToNextMidnight(DateTime(2026, 12, 25, 0, 0, 0).Ticks()), 86400);
    EXPECT_EQ(hud::SecondsToNextMidnight(DateTime(2026, 12, 25, 23, 59, 59).Ticks()), 1);
    EXPECT_EQ(hud::CountDownText(86399), "23:59:59");
    EXPECT_EQ(hud::CountDownText(5), "00:00:05");
}

}  // namespace
