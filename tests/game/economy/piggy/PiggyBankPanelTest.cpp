// The piggy bank over its real template, without a server: which amount it shows and which of
// the take button and the tomorrow hint, the countdown to the server's midnight, the take
// asked for once, and the opening and closing rules.
#include "tests/game/economy/piggy/PiggyFixture.h"

namespace {

using piggy_test::End;
using PiggyBankPanelTest = piggy_test::PiggyFixture;

// Searched for in the logged lines to count how often a take was asked for.
constexpr const char* kTakeUrl = "/account/yesterdayCoin/take";

// Any coins from yesterday win over today's, and the two are not added up: 3 and 12.5 show 3 with
// the take button. Only when yesterday is zero does today's amount appear, with the hint in place
// of the button. The amounts carry no trailing zeros or float noise, so 0.1f reads 0.1.
TEST_F(PiggyBankPanelTest, YesterdaysCoinsAreTakenOtherwiseTodaysWaitForTomorrow) {
    const struct {
        float yesterday;
        float today;
        const char* shown;
        bool canTake;
    } cases[] = {
        {0.0f, 12.5f, "12.5", false}, {12.5f, 0.0f, "12.5", true}, {12.5f, 3.0f, "12.5", true},
        {0.0f, 0.0f, "0", false},     {3.0f, 12.5f, "3", true},    {0.1f, 0.0f, "0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yesterday << " yesterday, " << c.today << " today");
        // Set before the opening, which is when the panel reads the figures; closing after each
        // case makes the next one read them afresh.
        Frozen(c.yesterday, c.today);
        PiggyBankPanel* panel = Open();
        PiggyBankPanelCtrl* ctrl = panel->Ctrl();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->PiggyBankNum->text(), c.shown);
        EXPECT_EQ(Shown(ctrl->GetBtn->node()), c.canTake);
        EXPECT_EQ(Shown(ctrl->TomorrowGet), !c.canTake);
        panel->Close();
        Frame();
    }
}

TEST_F(PiggyBankPanelTest, CountdownRunsToTheServersMidnightAndAsksForTheNewFiguresPastIt) {
    // Two seconds before midnight, so the run passes through 2, 1 and 0 and then wraps to 23:59:59
    // of the new day. The request for new figures goes out when the text reaches zero, not at the
    // wrap.
    ServerAt(DateTime(2026, 12, 25, 23, 59, 58));
    Frozen(0.0f, 12.5f);
    PiggyBankPanel* panel = Open();
    PiggyBankPanelCtrl* ctrl = panel->Ctrl();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->CountDownText->text(), "倒计时:00:00:02");
    // Taken after the opening, so that a request made by the opening itself is not counted as the
    // one at midnight.
    const int refreshesBefore = LinesWith("/accountV2/info");
    // A little past each second's step, so each run ends just after a tick.
    Run(1.05);
    EXPECT_EQ(ctrl->CountDownText->text(), "倒计时:00:00:01");
    EXPECT_EQ(LinesWith("/accountV2/info"), refreshesBefore);
    Run(1.0);
    EXPECT_EQ(ctrl->CountDownText->text(), "倒计时:00:00:00");
    EXPECT_GT(LinesWith("/accountV2/info"), refreshesBefore);
    Run(1.0);
    EXPECT_EQ(ctrl->CountDownText->text(), "倒计时:23:59:59");
    // The refresh answers with today's coins moved to yesterday.
    Frozen(12.5f, 0.0f);
    // The new figures have to be in place before the broadcast, because the panel redraws from the
    // player's data when the event arrives.
    EventManager::OnPiggyBankRefresh().BroadCastEvent(true);
    EXPECT_EQ(ctrl->PiggyBankNum->text(), "12.5");
    EXPECT_TRUE(Shown(ctrl->GetBtn->node()));
    Run(3600.0);
    EXPECT_EQ(ctrl->CountDownText->text(), "倒计时:22:59:59");
    // The HUD's countdown writes the same text.
    EventManager::OnPiggyBankCountDown().BroadCastEvent(std::string("01:02:03"));
    EXPECT_EQ(ctrl->CountDownText->text(), "倒计时:01:02:03");
}

// The take counter goes from 2 to 3, not 4, and does so with no answer from a server, so it counts
// requests and not payments. The panel stays in its taking state, which holds back the second tap,
// until the refresh event ends it.
TEST_F(PiggyBankPanelTest, ATakeIsAskedForOnceUntilTheAccountComesBack) {
    Frozen(5.0f, 0.0f);
    PlayerDataMgr::Instance().m_UserGameContentTwo.userPiggyBankTimes = 2;
    PiggyBankPanel* panel = Open();
    PiggyBankPanelCtrl* ctrl = panel->Ctrl();
    ASSERT_NE(ctrl, nullptr);
    Tap(ctrl->GetBtn);
    Tap(ctrl->GetBtn);
    Frame();
    EXPECT_EQ(LinesWith(kTakeUrl), 1);
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentTwo.userPiggyBankTimes, 3);
    EXPECT_TRUE(panel->taking());

    Frozen(0.0f, 0.0f);
    EventManager::OnPiggyBankRefresh().BroadCastEvent(true);
    EXPECT_FALSE(panel->taking());
    EXPECT_EQ(ctrl->PiggyBankNum->text(), "0");
    EXPECT_FALSE(Shown(ctrl->GetBtn->node()));
    EXPECT_TRUE(Shown(ctrl->TomorrowGet));
}

// Each round opens with a new parameter and closes by a different button, the close button first
// and the bottom one second. Counters equal to the round number show that every opening and
// closing ran its action exactly once.
TEST_F(PiggyBankPanelTest, CloseShowsAfterTwoSecondsAndEveryCloseRunsItsAction) {
    Frozen(0.0f, 12.5f);
    int opened = 0;
    int closed = 0;
    const auto param = [&] {
        return std::make_shared<PiggyBankPanelParam>(
            "auto", engine::Action::Keyed(this, [&opened] { ++opened; }),
            engine::Action::Keyed(this, [&closed] { ++closed; }));
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        PiggyBankPanel* panel = Open(param());
        PiggyBankPanelCtrl* ctrl = panel->Ctrl();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(panel->Param().EnterMode, "auto");
        EXPECT_EQ(opened, round);
        EXPECT_FALSE(Shown(ctrl->CloseBtn->node()));
        // 1.9 seconds and then 2.1 in total bracket the two-second delay. The second round also
        // shows that the delay starts over, with the button hidden again.
        Run(1.9);
        EXPECT_FALSE(Shown(ctrl->CloseBtn->node()));
        Run(0.2);
        EXPECT_TRUE(Shown(ctrl->CloseBtn->node()));
        Tap(round == 1 ? ctrl->CloseBtn : ctrl->BottomBtn);
        Frame();
        EXPECT_FALSE(panel->shown());
        EXPECT_EQ(closed, round);
        EXPECT_EQ(endsClosed, round);
        // Closed, it no longer listens.
        const std::string text = ctrl->CountDownText->text();
        EventManager::OnPiggyBankCountDown().BroadCastEvent(std::string("01:02:03"));
        EXPECT_EQ(ctrl->CountDownText->text(), text);
    }
    EXPECT_EQ(endPositions, (std::vector<End>{End::Piggy, End::Piggy}));
}

}  // namespace
