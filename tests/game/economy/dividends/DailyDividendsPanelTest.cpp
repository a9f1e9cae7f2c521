// The dividends panel over its real template, without a server: what each row shows for the
// player's level, the amounts, the long-term refusals of rows 2 to 7, the rows on a later day
// than the last claim, a claim asked for once, and the claimed rows moved to the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/dividends/DailyDividends.h"
#include "game/economy/dividends/DailyDividendsPanel.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/ui/RealViewFixture.h"

namespace {

using State = GlobalEnum::TaskDividendsItemState;

// Matched as a part of the logged lines, which is how these tests count requests when no server
// answers.
constexpr const char* kRewardUrl = "/scene/reward/v2";
// A level table with level 39 up to 100 finished pictures and 40 up to 200.
constexpr const char* kLevels = R"({"LevelRewardDatasJson":[{"index":0,"level":39,"stage":100},)"
                                R"({"index":1,"level":40,"stage":200}]})";

// Starts each test with an empty web config, the task data loaded and the server clock set to
// Today at the current engine time. Claims are therefore dated 2026-12-26 whatever the machine's
// date is. Tests set the player's fields directly, mostly before opening the panel, and read the
// result from the rows' buttons.
struct DailyDividendsPanelTest : RealViewTest {
    DailyDividendsPanelTest() {
        CWebRequest::Instance()->Config = configJson{};
        TaskPanelDataMgr::Instance().OnInitData();
        Tools::SetServerClock(Today, engine::Time::Current().time);
    }
    DailyDividendsPanel* Open() {
        OpenDailyDividendsPanel(GlobalEnum::AdsType::Task, "每日分红");
        Frame();  // the view template arrives in a later frame
        Frame();
        return ui->GetPanel<DailyDividendsPanel>();
    }
    DailyDividenItem* Row(DailyDividendsPanel* panel, int index) const {
        return panel->Ctrl()->Items.at(static_cast<std::size_t>(index));
    }
    // Adds up the three visibility flags, so both no button and two buttons fail the check. The
    // check does not stop the test; with no button visible the result falls through to Received.
    static State Showing(const DailyDividenItem* row) {
        EXPECT_EQ(Shown(row->m_GetBtn) + Shown(row->m_GoToBtn) + Shown(row->m_ReceivedBtn), 1)
            << "one button shows";
        return Shown(row->m_GetBtn)    ? State::Get
               : Shown(row->m_GoToBtn) ? State::GoTo
                                       : State::Received;
    }
    // The rows' definition indices in their order on screen.
    static std::vector<int> ScreenOrder(DailyDividendsPanel* panel) {
        std::vector<int> order;
        engine::Node* list = panel->Ctrl()->DailyItemList;
        for (std::size_t i = 0; i < list->childCount(); ++i) {
            if (auto* row = list->GetChild(i)->GetComponent<DailyDividenItem>()) {
                order.push_back(row->m_ItemData.index);
            }
        }
        return order;
    }
    // Gives an empty text when no tip was shown, since back() on an empty list is undefined.
    static std::string LastTip() {
        return NetTips::Shown().empty() ? std::string() : NetTips::Shown().back().text;
    }
    static bool ClaimedToday(int index) {
        return TaskPanelDataMgr::Instance().DailyDividendsTaskState().at(
                   static_cast<std::size_t>(index)) == 1;
    }
    void TapGet(DailyDividenItem* row) { test_support::TapWidget(row->m_GetBtn, now); }

    const DateTime Today{2026, 12, 26, 10, 0, 0};
    PlayerDataMgr& player = PlayerDataMgr::Instance();
};

TEST_F(DailyDividendsPanelTest, RowsShowTheirTitleAmountAndTheLevelAgainstTheirs) {
    ASSERT_EQ(TaskPanelDataMgr::Instance().dailyDividendsConfig().size(), 8u);
    // Level 9 sits exactly on row 2's target, so the table covers the boundary: 9/9 can be
    // claimed, while row 3 at 9/13 still sends the player on.
    player.CurLevel() = 9;
    DailyDividendsPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Ctrl()->Items.size(), 8u);
    const struct {
        int index;
        const char* money;
        const char* progress;
        State state;
    } cases[] = {
        {0, "0.10元", "9/2", State::Get},   {2, "0.50元", "9/9", State::Get},
        {3, "0.80元", "9/13", State::GoTo}, {4, "1.00元", "9/17", State::GoTo},
        {5, "1.5元", "9/29", State::GoTo},  {7, "3元", "9/40", State::GoTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.index);
        DailyDividenItem* row = Row(panel, c.index);
        const auto& data = TaskPanelDataMgr::Instance().dailyDividendsConfig()[c.index];
        EXPECT_EQ(row->m_ItemTitleText->text(), data.title);
        EXPECT_EQ(row->m_Money->text(), c.money);
        EXPECT_EQ(row->m_ProgressNumText->text(), c.progress);
        EXPECT_FLOAT_EQ(row->sliderProgress->maxValue(), static_cast<float>(data.completeNum));
        EXPECT_EQ(Showing(row), c.state);
        // The stored state is the enum's value plus one, so reordering State would change what
        // this table holds.
        EXPECT_EQ(TaskPanelDataMgr::Instance().DailyDividendsTaskComplteteState()[c.index],
                  static_cast<int>(c.state) + 1);
    }
    EXPECT_EQ(panel->param()->_mType, GlobalEnum::AdsType::Task);
    EXPECT_EQ(panel->Ctrl()->TitleText->text(), "每日分红");
}

// Amounts are in hundredths of a yuan. One yuan itself still belongs to the two-decimal form: 100
// gives 1.00, while 150 gives 1.5 and 300 gives 3, with no trailing zeros.
TEST_F(DailyDividendsPanelTest, AmountsUpToOneYuanHaveTwoDecimalsAboveInDefaultForm) {
    const struct {
        int amount;
        const char* shown;
    } cases[] = {{100, "1.00元"}, {150, "1.5元"}, {10, "0.10元"}, {300, "3元"}, {125, "1.25元"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DailyDividenItem::MoneyText(c.amount), c.shown) << c.amount;
    }
}

// CurLevel is 40 so that the rows offer their get button, but the refusal works out the level from
// the finished pictures through kLevels: 50 pictures fall in level 39, 150 in level 40. The days
// missing are counted up to 7, so 0 leaves 7 and 6 leaves 1. From 7 days on only the level can
// refuse, and 9 days change nothing about that.
TEST_F(DailyDividendsPanelTest, LongTermRowsRefuseUntilTheDaysAndTheLevelAreReached) {
    TaskPanelDataMgr::Instance().OnInitLevelConfig(kLevels);
    player.CurLevel() = 40;
    DailyDividendsPanel* panel = Open();
    const struct {
        int eightieth;
        int finished;
        const char* tip;
    } cases[] = {
        {0, 150, "每天涂色80张，再涂7天"},
        {6, 150, "每天涂色80张，再涂1天"},
        {7, 50, "达到40级，再升1级"},  // level 39 with enough days
        {9, 50, "达到40级，再升1级"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eightieth << " days, " << c.finished << " pictures");
        player.EightiethNum() = c.eightieth;
        player.m_UserGameContentTwo.totalFinishNum = c.finished;
        // Rows 2 and 7 are the two ends of the long-term range, and both must give the same
        // answer.
        for (int index : {2, 7}) {
            TapGet(Row(panel, index));
            EXPECT_EQ(LastTip(), c.tip);
            EXPECT_FALSE(ClaimedToday(index));
            // A refused row keeps its get button, so the player can try again once the condition
            // is met.
            EXPECT_EQ(Showing(Row(panel, index)), State::Get);
        }
    }
    EXPECT_EQ(LinesWith(kRewardUrl), 0) << "a refusal asks the server for nothing";
    EXPECT_TRUE(player.TaskCollection().empty());
}

TEST_F(DailyDividendsPanelTest, AClaimIsAskedForOnceAndMarksTheRowClaimedToday) {
    TaskPanelDataMgr::Instance().OnInitLevelConfig(kLevels);
    player.CurLevel() = 40;
    // Row 5 is a long-term row, so both conditions have to hold before a tap gets as far as a
    // request: 7 days, and enough pictures for level 40.
    player.EightiethNum() = 7;
    player.m_UserGameContentTwo.totalFinishNum = 150;  // level 40
    int redIcons = 0;
    releases.push_back(EventManager::OnShowDailyRedIcon().Subscribe(
        engine::Action::Keyed(this, [&redIcons] { ++redIcons; })));
    DailyDividendsPanel* panel = Open();
    DailyDividenItem* row = Row(panel, 5);
    TapGet(row);
    TapGet(row);  // tapped again before the answer
    // No answer ever arrives here, so only the mark set by the first tap can hold back the second.
    // The claimed state, the collection entry, the date and the red dot event below likewise come
    // from the tap itself.
    EXPECT_EQ(LinesWith(kRewardUrl), 1);
    EXPECT_TRUE(ClaimedToday(5));
    EXPECT_EQ(Showing(row), State::Received);
    EXPECT_EQ(player.TaskCollection(), std::vector<int>{5});
    EXPECT_EQ(player.GetEveryTaskTime(), "2026-12-26");
    EXPECT_EQ(redIcons, 1);

    // The received button says so; reopening keeps the row claimed.
    test_support::TapWidget(row->m_ReceivedBtn, now);
    EXPECT_EQ(LastTip(), "今天已领取过了哦");
    panel->Close();
    Frame();
    panel = Open();
    EXPECT_EQ(Showing(Row(panel, 5)), State::Received);
    // The get button is hidden by now; tapping its node all the same must not add a second request
    // to the log.
    TapGet(Row(panel, 5));
    EXPECT_EQ(LinesWith(kRewardUrl), 1);
}

// When the last claim lies on an earlier day, a row compares its index with the entry at that same
// position in TaskCollection. With {0, 1}, row 1 finds 1 and opens again with IsShowBtn set. With
// {3}, row 0 finds 3 and shows as received. Row 2 has no entry at its position, so its level
// decides: 20 against 9 gives the get button. After a claim made today the entries are not
// compared at all.
TEST_F(DailyDividendsPanelTest, ALaterDayReopensOnlyRowsWhoseEntryIsTheirOwnIndex) {
    player.CurLevel() = 20;  // rows 0 to 4 reached
    DailyDividendsPanel* panel = Open();
    const std::string yesterday = Today.AddDays(-1).ToDateString();
    const std::string today = Today.ToDateString();
    const struct {
        const char* what;
        std::vector<int> collection;
        std::string lastClaim;
        int index;
        State state;
        bool showBtn;
    } cases[] = {
        {"no claim ever", {}, yesterday, 1, State::Get, false},
        {"no claim ever, level not reached", {}, yesterday, 6, State::GoTo, false},
        {"its own entry", {0, 1}, yesterday, 1, State::Get, true},
        {"an entry of another row", {3}, yesterday, 0, State::Received, false},
        {"beyond the entries, reached", {3}, yesterday, 2, State::Get, false},
        {"beyond the entries, not reached", {0}, yesterday, 6, State::GoTo, false},
        {"last claim today", {3}, today, 0, State::Get, false},
        {"last claim unreadable", {3}, "", 0, State::Get, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one open panel: each rewrites the player's data and runs the row's two
        // steps again, OnInit from the config and then IsGetReward for the day.
        player.TaskCollection() = c.collection;
        player.GetEveryTaskTime() = c.lastClaim;
        DailyDividenItem* row = Row(panel, c.index);
        // Cleared so that a true value read below was set by this run and not left by the opening
        // or an earlier case.
        row->IsShowBtn = false;
        row->OnInit(TaskPanelDataMgr::Instance().dailyDividendsConfig()[c.index]);
        row->IsGetReward(Today);
        EXPECT_EQ(Showing(row), c.state);
        EXPECT_EQ(row->IsShowBtn, c.showBtn);
    }
}

// The same rule through a normal opening, where the panel takes the day from the server clock. The
// entries stand in claim order, so position 1 holds row 2's index, and that decides what row 1
// shows.
TEST_F(DailyDividendsPanelTest, RowsStartingOnALaterDayFollowTheClaimedEntries) {
    player.CurLevel() = 20;
    player.TaskCollection() = {0, 2};  // row 0 first, then row 2 (before row 1)
    player.GetEveryTaskTime() = Today.AddDays(-3).ToDateString();
    DailyDividendsPanel* panel = Open();
    Frame();
    EXPECT_EQ(Showing(Row(panel, 0)), State::Get);
    EXPECT_TRUE(Row(panel, 0)->IsShowBtn);
    EXPECT_EQ(Showing(Row(panel, 1)), State::Received);  // its entry is row 2's
    EXPECT_EQ(Showing(Row(panel, 2)), State::Get);       // beyond the entries: ordinary
    EXPECT_EQ(Showing(Row(panel, 6)), State::GoTo);
}

TEST_F(DailyDividendsPanelTest, ClaimedRowsMoveToTheEndInTheirOrderAndTakeTheLastPlaces) {
    player.CurLevel() = 40;
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    // Claimed as 4 and then 1 on purpose: the sort has to follow the order on screen, which puts 1
    // before 4, and not the order of the claims.
    tasks.OnChangeDailyDividenTaskState(4);
    tasks.OnChangeDailyDividenTaskState(1);
    DailyDividendsPanel* panel = Open();
    // A copy of the places taken before any sort, to measure the moved rows against. Opening alone
    // does not sort, even with rows already claimed.
    const std::vector<engine::Vector2> slots = panel->Ctrl()->Slots;
    EXPECT_EQ(ScreenOrder(panel), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    panel->RefreshSort();
    EXPECT_EQ(ScreenOrder(panel), (std::vector<int>{0, 2, 3, 5, 6, 7, 1, 4}));
    // Child positions count from 0 to 7. Row 1 leaves position 1 for 7, which pulls row 4 from 4
    // down to 3 before its own move.
    EXPECT_EQ(LinesWith("Before SetAsLastSibling: 1"), 1);
    EXPECT_EQ(LinesWith("Before SetAsLastSibling: 3"), 1);  // row 4, once row 1 has gone
    EXPECT_EQ(LinesWith("After SetAsLastSibling: 7"), 2);
    auto place = [&](int index) {
        return engine::ui::RectTransform::Of(Row(panel, index)->node())->anchoredPosition();
    };
    // The places move with the order: row 2 rises into the second place that row 1 left, and the
    // claimed rows take places 6 and 7.
    EXPECT_EQ(place(2).y, slots[1].y);
    EXPECT_EQ(place(1).y, slots[6].y);
    EXPECT_EQ(place(4).y, slots[7].y);

    // A claim sorts again: every claimed row, row 0 first as it stood first, goes to the end.
    TapGet(Row(panel, 0));
    EXPECT_EQ(ScreenOrder(panel), (std::vector<int>{2, 3, 5, 6, 7, 0, 1, 4}));
    EXPECT_EQ(place(0).y, slots[5].y);

    // A new opening starts from the definition order.
    panel->Close();
    Frame();
    panel = Open();
    EXPECT_EQ(ScreenOrder(panel), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(place(1).y, slots[1].y);
}

TEST_F(DailyDividendsPanelTest, TheCloseButtonRunsTheCloseActionOnceAndAConfirmationRefreshes) {
    int closed = 0;
    int opened = 0;
    OpenDailyDividendsPanel(GlobalEnum::AdsType::DailyDividends, "每日分红",
                            engine::Action::Keyed(this, [&closed] { ++closed; }),
                            engine::Action::Keyed(this, [&opened] { ++opened; }));
    Frame();
    Frame();
    auto* panel = ui->GetPanel<DailyDividendsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(opened, 1);

    // The remembered row refreshes on a confirmation, and the HUD's red dot is asked again.
    int redIcons = 0;
    releases.push_back(EventManager::OnShowDailyRedIcon().Subscribe(
        engine::Action::Keyed(this, [&redIcons] { ++redIcons; })));
    // The level rises after the rows were drawn, so row 0 goes on showing the go-to button until
    // the event arrives. OnSetDailyDivIndex chooses the row that the event redraws, so it has to
    // come before the broadcast.
    player.CurLevel() = 2;
    TaskPanelDataMgr::Instance().OnSetDailyDivIndex(0);
    EXPECT_EQ(Showing(Row(panel, 0)), State::GoTo);
    EventManager::OnRefreshDailyDiviendTaskItem().BroadCastEvent();
    EXPECT_EQ(Showing(Row(panel, 0)), State::Get);
    EXPECT_EQ(redIcons, 1);

    Tap(panel->Ctrl()->CloseBtn);
    Frame();
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(closed, 1);
    // The red dot is asked for by the panel's own handler, so a count still at 1 shows that
    // closing has unsubscribed it.
    EventManager::OnRefreshDailyDiviendTaskItem().BroadCastEvent();
    EXPECT_EQ(redIcons, 1) << "a closed panel no longer listens";
}

}  // namespace
