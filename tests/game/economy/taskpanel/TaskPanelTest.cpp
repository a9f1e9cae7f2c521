// The task panel over its real template, without a server: the rows' states from the day's and
// the lifetime counters, the tabs, the red points, the "go" buttons, and claims recorded once
// per confirmed video, however often they are tapped or answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/CZelmor.h"
#include "game/economy/daily/DailyPanel.h"
#include "game/economy/piggy/PiggyBankPanel.h"
#include "game/economy/taskpanel/TaskPanel.h"
#include "game/economy/taskpanel/Tasks.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/ui/RealViewFixture.h"

namespace {

using State = GlobalEnum::TaskItemState;

// The index ties a definition to its counter and completeNum is the goal, so the states expected
// below follow from 1, 1, 3, 2, 3 and 2. Task 0 needs no counter to be set: its goal of 1 is met
// as soon as the panel opens.
constexpr const char* kTasks = R"({"TaskJson":[
    {"index":0,"title":"每日登录游戏","completeNum":1},
    {"index":1,"title":"完成今日签到","completeNum":1},
    {"index":2,"title":"今日完成3幅涂色","completeNum":3},
    {"index":3,"title":"今日使用2次自动上色","completeNum":2},
    {"index":4,"title":"今日使用3次提示","completeNum":3},
    {"index":5,"title":"今日领取2个吉祥红包","completeNum":2}]})";
// Here completeNum is a ladder of rising goals, climbed one claim at a time. The x in a title is
// replaced by the goal in force, so the first one reads "累计签到5天" while its goal is 5.
constexpr const char* kAchieves = R"({"AchieveJson":[
    {"index":0,"title":"累计签到x天","completeNum":[1,5,10]},
    {"index":1,"title":"存钱罐提现x次","completeNum":[1,3]},
    {"index":2,"title":"累计完成x幅涂色","completeNum":[1,5,10]},
    {"index":3,"title":"累计使用x次自动上色","completeNum":[1,5]},
    {"index":4,"title":"累计使用x次提示","completeNum":[1,5]},
    {"index":5,"title":"累计领取x个吉祥红包","completeNum":[1,5]}]})";
constexpr const char* kDividends = R"({"DailyDividendsTaskJson":[]})";
constexpr const char* kLevels = R"({"LevelRewardDatasJson":[{"index":0,"level":1,"stage":3}]})";

struct TaskPanelTest : RealViewTest {
    // The order matters: OnInitConfigs restores the claim lists from the player's records, so both
    // records are blanked first. With them blank the lists are rebuilt as zeros, and no claim of
    // an earlier test shows up as a received row. The tips are cleared too, because tests read the
    // last one shown.
    TaskPanelTest() {
        PlayerDataMgr& player = PlayerDataMgr::Instance();
        player.m_UserGameContentTwo = {};
        player.m_UserGameContentThree = {};
        TaskPanelDataMgr::Instance().OnInitConfigs(kTasks, kAchieves, kDividends, kLevels);
        NetTips::Shown().clear();
    }
    // Two frames run between the request and the lookup, so callers see the panel with its rows
    // already filled.
    TaskPanel* Open() {
        OpenTaskPanel();
        Frame();
        Frame();
        return ui->GetPanel<TaskPanel>();
    }
    // Two overloads are needed although the bodies match: a vector of DailyTaskItem pointers does
    // not convert to a vector of TaskRow pointers, even though each single pointer does.
    static std::vector<State> States(const std::vector<DailyTaskItem*>& rows) {
        std::vector<State> states;
        for (const TaskRow* row : rows) {
            states.push_back(row->State());
        }
        return states;
    }
    static std::vector<State> States(const std::vector<AchievementItem*>& rows) {
        std::vector<State> states;
        for (const TaskRow* row : rows) {
            states.push_back(row->State());
        }
        return states;
    }
    // The row buttons are plain nodes, unlike the widgets passed to Tap, so they go through this
    // helper with the fixture's current time.
    void TapNode(engine::Node* node) { test_support::TapWidget(node, now); }
    // Each shown flag is compared with an equality, so the check also fails when one of the other
    // two buttons is left visible.
    static void ExpectOnlyButtonOf(const TaskRow* row, State state) {
        EXPECT_EQ(Shown(row->m_GetBtn), state == State::Get);
        EXPECT_EQ(Shown(row->m_GoToBtn), state == State::GoTo);
        EXPECT_EQ(Shown(row->m_ReceivedBtn), state == State::Received);
    }
};

constexpr State G = State::Get;
constexpr State T = State::GoTo;
constexpr State R = State::Received;

// Worked through by row: 1 of 3 pictures is still to do, 2 of 2 automatic colourings is claimable,
// and 5 of 3 hints would be claimable had it not been claimed. Rows 1 and 5 have counters of zero
// and so lead the player on.
TEST_F(TaskPanelTest, DailyRowsFollowTodaysCountersAndTheClaimsOfToday) {
    UserGameContentThree& today = PlayerDataMgr::Instance().m_UserGameContentThree;
    today.todayFinishNum = 1;
    today.todayUseAutoNum = 2;
    today.todayUsePromptNum = 5;
    // The claim is made before the panel opens, so the rows must pick it up from the data manager
    // and not from a tap.
    TaskPanelDataMgr::Instance().OnChangeDailyTaskState(4);
    TaskPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    TaskPanelCtrl* ctrl = panel->Ctrl();
    // The daily tab is the one left showing; task 0 is claimable at once.
    EXPECT_EQ(panel->panelType(), 1);
    EXPECT_TRUE(Shown(ctrl->DailyTaskPanel));
    EXPECT_FALSE(Shown(ctrl->AchievementPanel));
    EXPECT_EQ(States(ctrl->DailyTaskItemList), (std::vector<State>{G, T, T, G, R, T}));
    const auto& rows = ctrl->DailyTaskItemList;
    EXPECT_EQ(rows[0]->m_ItemTitleText->text(), "每日登录游戏");
    EXPECT_EQ(rows[2]->m_ProgressNumText->text(), "1/3");
    EXPECT_FLOAT_EQ(rows[2]->sliderProgress->value(), 1.0f / 3.0f);
    // The counter stands at 5 here, so a claimed row shows its goal in place of the raw count.
    EXPECT_EQ(rows[4]->m_ProgressNumText->text(), "3/3") << "a claimed task shows its goal";
    EXPECT_FLOAT_EQ(rows[4]->sliderProgress->value(), 1.0f);
    for (const TaskRow* row : rows) {
        ExpectOnlyButtonOf(row, row->State());
    }
    // These numbers are the states the panel reports back: 0 for Get, 1 for GoTo and 2 for
    // Received, in row order. DailyTaskState is a separate list that holds only the claims.
    EXPECT_EQ(TaskPanelDataMgr::Instance().DailyTaskComplteteState(),
              (std::vector<int>{0, 1, 1, 0, 2, 1}));
    // Rows 0 and 3 are claimable, and that lights the daily point.
    EXPECT_TRUE(Shown(ctrl->TaskRedPoint));
    EXPECT_FALSE(Shown(ctrl->AchievementRedPoint)) << "no achievement goal is met yet";
    EXPECT_EQ(endPositions.back(), End::Daily_task);
}

TEST_F(TaskPanelTest, TabsSwapPagesLooksAndEndPositions) {
    TaskPanel* panel = Open();
    TaskPanelCtrl* ctrl = panel->Ctrl();
    // The wait carries the panel past the delay of its close button. Clearing endPositions
    // afterwards drops the entry made by opening, so the exact comparison below sees the tab tap
    // alone.
    Run(GameConfig::ShowCloseBtnTime + 0.1);
    endPositions.clear();
    Tap(ctrl->AchievementBtn);
    EXPECT_EQ(panel->panelType(), 2);
    EXPECT_TRUE(Shown(ctrl->AchievementPanel));
    EXPECT_FALSE(Shown(ctrl->DailyTaskPanel));
    EXPECT_TRUE(Shown(ctrl->AchievementSecelted));
    EXPECT_TRUE(Shown(ctrl->DailyNotSecelted));
    EXPECT_FALSE(Shown(ctrl->DailySecelted));
    // The tab that is not showing takes SeceltedColor and an outline, while the showing one takes
    // NotSeceltedColor and no outline. Keep this pairing when touching the tab looks.
    EXPECT_EQ(ctrl->DailyTaskText->color, ctrl->SeceltedColor->color);
    EXPECT_GT(ctrl->DailyTaskText->outline, 0.0f);
    EXPECT_EQ(ctrl->AchievementText->color, ctrl->NotSeceltedColor->color);
    EXPECT_EQ(ctrl->AchievementText->outline, 0.0f);
    EXPECT_EQ(endPositions, (std::vector<End>{End::Achievement_task}));
    Tap(ctrl->DailyTaskBtn);
    EXPECT_EQ(panel->panelType(), 1);
    EXPECT_TRUE(Shown(ctrl->DailySecelted));
    EXPECT_EQ(ctrl->DailyTaskText->color, ctrl->NotSeceltedColor->color);
    EXPECT_EQ(ctrl->DailyTaskText->outline, 0.0f);
    EXPECT_EQ(endPositions.back(), End::Daily_task);
    Tap(ctrl->BottomBtn);
    Frame();
    EXPECT_FALSE(panel->shown());
}

// Twelve check-ins exceed every goal of the ladder, so each confirmed claim uncovers the next goal
// at once, without new progress in between.
TEST_F(TaskPanelTest, AnAchievementClimbsItsGoalsAndEndsReceivedOnTheLast) {
    PlayerDataMgr::Instance().m_UserGameContentTwo.checkinDays = 12;
    TaskPanel* panel = Open();
    TaskPanelCtrl* ctrl = panel->Ctrl();
    Tap(ctrl->AchievementBtn);
    AchievementItem* row = ctrl->AchievementItemList[0];
    struct Step {
        int goal;
        State state;
        const char* title;
    };
    // Goals 1, 5, 10: claimable at stages 0 and 1, received with the goal 10 at stage 2.
    for (const Step step :
         {Step{1, G, "累计签到1天"}, Step{5, G, "累计签到5天"}, Step{10, R, "累计签到10天"}}) {
        SCOPED_TRACE(step.title);
        EXPECT_EQ(row->m_CurCompleteNeedNum, step.goal);
        EXPECT_EQ(row->State(), step.state);
        EXPECT_EQ(row->m_ItemTitleText->text(), step.title);
        ExpectOnlyButtonOf(row, step.state);
        EXPECT_TRUE(Shown(ctrl->AchievementRedPoint) || step.state == R);
        if (step.state == G) {
            TapNode(row->m_GetBtn);
            // Tapping only starts the claim. The row moves to its next goal when the event
            // arrives, which plays the part of the confirmed video.
            ASSERT_TRUE(panel->claimPending());
            EventManager::OnRefreshAchievementItem().BroadCastEvent();
            EXPECT_FALSE(panel->claimPending());
        }
    }
    // The stored value is the stage, an index into the goals: two claims take it from 0 to 2, the
    // position of goal 10.
    EXPECT_EQ(TaskPanelDataMgr::Instance().AchieveState()[0], 2);
    TapNode(row->m_ReceivedBtn);
    ASSERT_FALSE(NetTips::Shown().empty());
    EXPECT_EQ(NetTips::Shown().back().text, "已经全部完成了。");
}

TEST_F(TaskPanelTest, AClaimIsRecordedOnceHoweverOftenItIsTappedOrAnswered) {
    TaskPanel* panel = Open();
    TaskPanelCtrl* ctrl = panel->Ctrl();
    DailyTaskItem* first = ctrl->DailyTaskItemList[0];
    TapNode(first->m_GetBtn);
    EXPECT_EQ(CZelmor::PlayADBtnType(), "task");
    ASSERT_TRUE(panel->claimPending());
    // Another row's claim waits for the first video.
    Tap(ctrl->AchievementBtn);
    // Three check-ins meet the first achievement goal of 1, so a stray achievement answer would
    // have something to record if the panel did not check what is pending.
    PlayerDataMgr::Instance().m_UserGameContentTwo.checkinDays = 3;
    Tap(ctrl->DailyTaskBtn);
    // The first answer records the claim and ends the wait; the second finds nothing pending and
    // must leave the list as it is.
    EventManager::OnRefreshDailyTaskItem().BroadCastEvent();
    EventManager::OnRefreshDailyTaskItem().BroadCastEvent();    // a repeated answer
    EventManager::OnRefreshAchievementItem().BroadCastEvent();  // one nobody asked for
    EXPECT_EQ(first->State(), R);
    EXPECT_EQ(TaskPanelDataMgr::Instance().DailyTaskState()[0], 1);
    EXPECT_EQ(TaskPanelDataMgr::Instance().AchieveState()[0], 0);
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentThree.todayTaskRecievedList,
              "1,0,0,0,0,0");
    TapNode(first->m_ReceivedBtn);
    ASSERT_FALSE(NetTips::Shown().empty());
    EXPECT_EQ(NetTips::Shown().back().text, "今天已领取过了哦");
    EXPECT_FALSE(panel->claimPending());
}

TEST_F(TaskPanelTest, AConfirmationAfterTheCloseStillRecordsTheClaim) {
    PlayerDataMgr::Instance().m_UserGameContentTwo.totalFinishNum = 1;
    TaskPanel* panel = Open();
    Tap(panel->Ctrl()->AchievementBtn);
    TapNode(panel->Ctrl()->AchievementItemList[2]->m_GetBtn);
    // The panel closes while its claim is still pending, so the answer has to be handled without
    // an open panel. Stage 1 proves that the first answer counted and that the second did not.
    panel->Close();
    Frame();
    EventManager::OnRefreshAchievementItem().BroadCastEvent();
    EventManager::OnRefreshAchievementItem().BroadCastEvent();
    EXPECT_EQ(TaskPanelDataMgr::Instance().AchieveState()[2], 1);
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentTwo.achieveList, "0,0,1,0,0,0");
}

TEST_F(TaskPanelTest, GoButtonsLeadWhereTheGoalIsMet) {
    // Daily task 1 opens the sign-in in the task mode; 2 to 5 close the panel.
    TaskPanel* panel = Open();
    TapNode(panel->Ctrl()->DailyTaskItemList[1]->m_GoToBtn);
    Frame();
    Frame();
    DailyPanel* daily = ui->GetPanel<DailyPanel>();
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->shown());
    EXPECT_EQ(daily->param()->EnterMode, "task");
    daily->Close();
    Frame();
    // The sign-in opens on top and the task panel stays shown beneath it, which is why the same
    // pointer serves for the next tap.
    EXPECT_TRUE(panel->shown());
    TapNode(panel->Ctrl()->DailyTaskItemList[2]->m_GoToBtn);
    Frame();
    EXPECT_FALSE(panel->shown());

    // Achievement 1 opens the piggy bank in the achievement mode.
    panel = Open();
    Tap(panel->Ctrl()->AchievementBtn);
    TapNode(panel->Ctrl()->AchievementItemList[1]->m_GoToBtn);
    Frame();
    Frame();
    PiggyBankPanel* piggy = ui->GetPanel<PiggyBankPanel>();
    ASSERT_NE(piggy, nullptr);
    EXPECT_TRUE(piggy->shown());
    EXPECT_EQ(piggy->Param().EnterMode, "achieve");
    piggy->Close();
    Frame();
    // Row 4 stands for the goals met by painting: its button closes the panel and opens nothing
    // over it.
    TapNode(panel->Ctrl()->AchievementItemList[4]->m_GoToBtn);
    Frame();
    EXPECT_FALSE(panel->shown());
}

TEST_F(TaskPanelTest, TheCloseButtonComesAfterTwoSeconds) {
    TaskPanel* panel = Open();
    EXPECT_FALSE(Shown(panel->Ctrl()->CloseBtn->node()));
    // The extra tenth of a second puts the check clearly past the delay, whatever the frame step.
    Run(GameConfig::ShowCloseBtnTime + 0.1);
    ASSERT_TRUE(Shown(panel->Ctrl()->CloseBtn->node()));
    Tap(panel->Ctrl()->CloseBtn);
    Frame();
    EXPECT_FALSE(panel->shown());
}

}  // namespace
