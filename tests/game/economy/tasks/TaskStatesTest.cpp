// The task definitions and their claim states: restoring the saved lists (a changed resource,
// a new day, a damaged save), the changes and their saving, the progress sources, the ratio
// gears and the shipped resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"

namespace {

using State = GlobalEnum::TaskItemState;

constexpr const char* kTasks =
    R"({"TaskJson":[{"index":0,"title":"a","completeNum":1},{"index":1,"title":"b","completeNum":1},
                    {"index":2,"title":"c","completeNum":3}]})";
constexpr const char* kAchieves =
    R"({"AchieveJson":[{"index":0,"title":"签到x天","completeNum":[1,5,10]},
                       {"index":1,"title":"x","completeNum":[2]}]})";
constexpr const char* kDividends =
    R"({"DailyDividendsTaskJson":[{"index":0,"title":"d","completeNum":2,"userLevel":2,"amount":10}]})";
// The levels 1, 4 and 9 leave out 13, so the tests can reach both a gear level that has a row and
// one that has none.
constexpr const char* kLevels =
    R"({"LevelRewardDatasJson":[{"index":0,"level":1,"stage":3},{"index":1,"level":4,"stage":8},
                                {"index":2,"level":9,"stage":20}]})";

class TaskStatesTest : public ::testing::Test {
protected:
    // The handler notes the number of each record as it is saved, in order: 3 for the record of
    // today and 2 for the lifetime one. Tests compare this list to prove both that a save happened
    // and that none did.
    void SetUp() override {
        saved = {};
        releases.push_back(EventManager::OnContentRecordSaved().Subscribe(
            engine::Delegate<void(int, const std::string&)>::Keyed(
                this, [this](int record, const std::string&) { saved.push_back(record); })));
    }
    // The delegate captures this fixture, so it has to be released before the fixture goes; a
    // later save would otherwise call into a destroyed object.
    void TearDown() override {
        for (auto& release : releases) {
            release->Release();
        }
    }
    // Not part of SetUp, because the saved lists are read during OnInitConfigs: a test first
    // writes the text it wants restored, then calls this.
    void Init(const char* achieves = kAchieves) {
        tasks.OnInitConfigs(kTasks, achieves, kDividends, kLevels);
    }

    engine::World world;
    LogCapture log;
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    std::vector<int> saved;
    std::vector<std::shared_ptr<IRelease>> releases;
};

// The length decides: a saved list is taken over only when it has one item per definition, three
// here. Any other length is dropped as a whole, since its items could no longer be matched to
// tasks by position.
TEST_F(TaskStatesTest, SavedListsAreRestoredWhenTheyMatchTheDefinitionsElseRebuiltAsZeros) {
    struct Case {
        const char* savedText;
        std::vector<int> state;
        const char* textAfter;
    };
    const Case cases[] = {
        {"1,0,1", {1, 0, 1}, "1,0,1"},
        {"", {0, 0, 0}, "0,0,0"},         // a new day's record
        {"1,1", {0, 0, 0}, "0,0,0"},      // the resource gained a task
        {"1,0,1,1", {0, 0, 0}, "0,0,0"},  // or lost one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedText);
        player.m_UserGameContentThree.todayTaskRecievedList = c.savedText;
        Init();
        EXPECT_EQ(tasks.DailyTaskState(), c.state);
        // The text in the record is brought in line with the rebuilt list at once, though no save
        // event follows.
        EXPECT_EQ(player.m_UserGameContentThree.todayTaskRecievedList, c.textAfter);
    }
    // Restoring writes nothing to storage.
    EXPECT_TRUE(saved.empty());
}

// Both lists have the right length, so they are kept and judged item by item. The x, the 1 with a
// leading space and the number too large for an int each become 0, which makes three red lines in
// all.
TEST_F(TaskStatesTest, ADamagedSaveKeepsItsReadableItemsAndLogsTheRestInRed) {
    player.m_UserGameContentTwo.achieveList = "1,x";
    player.m_UserGameContentThree.todayTaskRecievedList = "1, 1,9999999999";
    Init();
    EXPECT_EQ(tasks.AchieveState(), (std::vector<int>{1, 0}));
    EXPECT_EQ(tasks.DailyTaskState(), (std::vector<int>{1, 0, 0}));
    int redLines = 0;
    const std::string red = Tools::ColorLine(GlobalEnum::DebugColor::Red, "");
    // Colouring an empty text and cutting after the first '>' leaves just the opening colour tag,
    // so the test does not depend on how the tag is written.
    const std::string redHead = red.substr(0, red.find('>') + 1);
    for (const LogLine& line : log.lines()) {
        redLines +=
            line.text.find(redHead) == 0 && line.text.find("is not a number") != std::string::npos;
    }
    EXPECT_EQ(redLines, 3);
    // The next change saves clean integers.
    tasks.OnChangeDailyTaskState(2);
    // The restored list was 1,0,0, so claiming task 2 gives 1,0,1 and the unreadable pieces are
    // gone from the text.
    EXPECT_EQ(player.m_UserGameContentThree.todayTaskRecievedList, "1,0,1");
}

// With no definitions even well-formed saved lists no longer match, so both are emptied. Index 0
// is then already out of range.
TEST_F(TaskStatesTest, AnEmptyAchievementResourceLeavesBothListsEmpty) {
    player.m_UserGameContentTwo.achieveList = "3,1";
    player.m_UserGameContentTwo.achieveState = "2,2";
    Init(R"({"AchieveJson":[]})");
    EXPECT_TRUE(tasks.AchieveState().empty());
    EXPECT_TRUE(tasks.AchieveComplteteState().empty());
    EXPECT_EQ(player.m_UserGameContentTwo.achieveList, "");
    EXPECT_EQ(player.m_UserGameContentTwo.achieveState, "");
    tasks.OnChangeAchieveState(0);  // nothing to change
    EXPECT_TRUE(saved.empty());
}

TEST_F(TaskStatesTest, ChangesSaveTheirRecordAndIndicesOutsideTheListsAreIgnored) {
    Init();
    tasks.OnChangeDailyTaskState(1);
    tasks.OnSetDailyTaskComplete(2, State::GoTo);
    tasks.OnSetDailyTaskComplete(2, State::GoTo);  // unchanged: nothing to upload
    EXPECT_EQ(player.m_UserGameContentThree.todayTaskRecievedList, "0,1,0");
    EXPECT_EQ(player.m_UserGameContentThree.todayTaskCompleteList, "0,0,1");
    // An achievement counts its claims, so two calls take it to stage 2.
    tasks.OnChangeAchieveState(0);
    tasks.OnChangeAchieveState(0);
    tasks.OnChangeAchieveCommpleteState(1, State::Received);
    EXPECT_EQ(player.m_UserGameContentTwo.achieveList, "2,0");
    EXPECT_EQ(player.m_UserGameContentTwo.achieveState, "0,2");
    tasks.OnChangeDailyDividenTaskState(0);
    tasks.OnSetDailyDividendsTaskComplete(0, GlobalEnum::TaskDividendsItemState::GoTo);
    EXPECT_EQ(player.m_UserGameContentThree.todayDividendsTaskRecievedList, "1");
    EXPECT_EQ(player.m_UserGameContentThree.todayDividendsTaskCompleteList, "2");  // state + 1
    // One entry per change, in call order: two for the daily lists, three for the achievements,
    // two for the dividends. The repeated GoTo adds none.
    EXPECT_EQ(saved, (std::vector<int>{3, 3, 2, 2, 2, 3, 3}));

    saved.clear();
    // The three lists hold 3, 2 and 1 items, so -1 lies before each of them, 3 is the first index
    // past the longest, and 100 is far outside.
    for (int bad : {-1, 3, 100}) {
        tasks.OnChangeDailyTaskState(bad);
        tasks.OnChangeAchieveState(bad);
        tasks.OnChangeDailyDividenTaskState(bad);
        tasks.OnSetDailyIndex(bad);
        tasks.OnSetAchieveIndex(bad);
        tasks.OnSetDailyDivIndex(bad);
    }
    EXPECT_TRUE(saved.empty());
    // A refused index leaves the earlier selection in place and is not clamped to the nearest row.
    EXPECT_EQ(tasks.CurDailyClickIndex(), 0);
    tasks.OnSetDailyIndex(2);
    tasks.OnSetAchieveIndex(1);
    EXPECT_EQ(tasks.CurDailyClickIndex(), 2);
    EXPECT_EQ(tasks.CurAchieveClickIndex(), 1);
}

// The counters all hold different values, so a source wired to the wrong index shows up as a wrong
// number. Index 6 has no source and yields 0 from both functions.
TEST_F(TaskStatesTest, ProgressComesFromTodaysAndTheLifetimeCounters) {
    UserGameContentThree& today = player.m_UserGameContentThree;
    UserGameContentTwo& life = player.m_UserGameContentTwo;
    today.todayCheckIn = 1;
    today.todayFinishNum = 2;
    today.todayUseAutoNum = 3;
    today.todayUsePromptNum = 4;
    today.todayPropitiousRedNum = 5;
    life.checkinDays = 6;
    life.userPiggyBankTimes = 7;
    life.totalFinishNum = 8;
    life.totalUseAutoNum = 9;
    life.totalUsePromptNum = 10;
    life.totalPropitiousRedNum = 11;
    const int daily[] = {1, 1, 2, 3, 4, 5, 0};
    const int lifetime[] = {6, 7, 8, 9, 10, 11, 0};
    for (int index = 0; index < 7; ++index) {
        EXPECT_EQ(TaskPanelDataMgr::DailyProgress(index), daily[index]) << index;
        EXPECT_EQ(TaskPanelDataMgr::AchieveProgress(index), lifetime[index]) << index;
    }
    today.todayCheckIn = 0;
    EXPECT_EQ(TaskPanelDataMgr::DailyProgress(1), 0);
    EXPECT_EQ(TaskPanelDataMgr::DailyProgress(0), 1);  // always met
}

// The gears are tried in order, and the first withdrawal row whose count is still above the
// finished pictures gives the ratio: 9 gets 30, 10 already gets 50. From 20 on no row is left and
// the answer is 1. The "cash" row must be skipped, or its count of 100 would catch 20.
TEST_F(TaskStatesTest, TheRatioOfAGearAppliesBelowItsQualifyingCount) {
    // The ratio is the number in front of the percent sign of the first field, and the last field
    // is the qualifying count.
    Tools::scenceList() = {{"30%提现", "withdrawal", "", "withdrawal", "1", "1", "1", 10},
                           {"x", "cash", "", "cash", "2", "2", "1", 100},
                           {"50%提现", "withdrawal", "", "withdrawal", "3", "3", "1", 20}};
    struct Case {
        int finished;
        const char* ratio;
    };
    for (const Case c :
         {Case{0, "30"}, Case{9, "30"}, Case{10, "50"}, Case{19, "50"}, Case{20, "1"}}) {
        EXPECT_EQ(tasks.GetWithdrawalRatio(c.finished), c.ratio) << c.finished;
    }
}

// The result is the stage of the next gear's row minus the pictures finished: 8 - 3 = 5 at level
// 1, and 20 - 4 = 16 once the fourth picture has given level 4.
TEST_F(TaskStatesTest, NextRatioStageCountsThePicturesToTheNextGearsLevel) {
    Init();
    struct Case {
        int finished;
        int toGo;
    };
    // Level 1 (0..3 pictures) heads for level 4 (stage 8); level 4 for level 9 (stage 20).
    for (const Case c : {Case{0, 8}, Case{3, 5}, Case{4, 16}, Case{8, 12}}) {
        player.m_UserGameContentTwo.totalFinishNum = c.finished;
        EXPECT_EQ(tasks.GetNextRatioStage(0), c.toGo) << c.finished;
    }
    // Level 9 heads for 13, which the table lacks.
    player.m_UserGameContentTwo.totalFinishNum = 15;
    // Fifteen pictures are past stage 8 and within stage 20, hence level 9. Without a row for the
    // next gear there is no stage to subtract from, and the answer falls back to 1.
    EXPECT_EQ(tasks.GetNextRatioStage(0), 1);
}

// The shipped resources: six daily tasks and six achievements with the indices whose progress
// sources the game knows, rising goals, and dividend rows whose levels and amounts climb.
TEST_F(TaskStatesTest, ShippedDefinitionsAreSensible) {
    tasks.OnInitData();
    ASSERT_EQ(tasks.DailyTaskConfig().size(), 6u);
    ASSERT_EQ(tasks.AchieveConfig().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const auto& task = tasks.DailyTaskConfig()[static_cast<std::size_t>(i)];
        // The index has to equal the position, because progress is looked up by index while the
        // claim lists are kept by position.
        EXPECT_EQ(task.index, i);
        EXPECT_GE(task.completeNum, 1);
        EXPECT_FALSE(task.title.empty());
        const auto& achieve = tasks.AchieveConfig()[static_cast<std::size_t>(i)];
        EXPECT_EQ(achieve.index, i);
        // The title needs its x, as that is where the current goal is written.
        EXPECT_NE(achieve.title.find('x'), std::string::npos) << achieve.title;
        ASSERT_GE(achieve.completeNum.size(), 3u);
        // Goals must rise strictly, or a claim could lead to a goal no harder than the one just
        // met.
        for (std::size_t g = 1; g < achieve.completeNum.size(); ++g) {
            EXPECT_GT(achieve.completeNum[g], achieve.completeNum[g - 1]) << achieve.title;
        }
    }
    const auto& rows = tasks.dailyDividendsConfig();
    ASSERT_GE(rows.size(), 8u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, static_cast<int>(i));
        if (i > 0) {
            EXPECT_GT(rows[i].completeNum, rows[i - 1].completeNum);
            EXPECT_GT(rows[i].amount, rows[i - 1].amount);
        }
    }
    EXPECT_EQ(tasks.DailyTaskState().size(), 6u);
    EXPECT_EQ(tasks.AchieveState().size(), 6u);
    EXPECT_EQ(tasks.DailyDividendsTaskState().size(), rows.size());
}

}  // namespace
