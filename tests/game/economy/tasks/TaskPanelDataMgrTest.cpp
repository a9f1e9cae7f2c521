/*
 * Checks how the level table turns a count of finished pictures into a level. Tests load small
 * tables through OnInitLevelConfig, then ask GetUserLevel and GetIsShowPanel about counts on both
 * sides of a stage. A table must be loaded before the questions, since the answers come from the
 * rows held by the shared manager. The last test reads the shipped table.
 */
#include "game/economy/tasks/TaskPanelDataMgr.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

class LevelTableTest : public ::testing::Test {
protected:
    engine::World world;
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
};

// A stage is inclusive: 3 pictures are still level 1 and the fourth gives level 2. An empty table
// answers 1.
TEST_F(LevelTableTest, LevelIsTheFirstRowWhoseStageReachesTheCount) {
    tasks.OnInitLevelConfig(
        R"({"LevelRewardDatasJson":[{"index":0,"level":1,"stage":3},{"index":1,"level":2,"stage":8}]})");
    struct Case {
        int finished;
        int level;
    };
    // Past the last row the top level stays: a player never drops back to level 1.
    for (const Case c :
         {Case{0, 1}, Case{3, 1}, Case{4, 2}, Case{8, 2}, Case{9, 2}, Case{100, 2}}) {
        EXPECT_EQ(tasks.GetUserLevel(c.finished), c.level) << c.finished << " finished";
    }
    tasks.OnInitLevelConfig(R"({"LevelRewardDatasJson":[]})");
    EXPECT_EQ(tasks.GetUserLevel(5), 1);
}

TEST_F(LevelTableTest, ShowPanelOnlyOnTheFirstPictureAfterARow) {
    tasks.OnInitLevelConfig(
        R"({"LevelRewardDatasJson":[{"index":0,"level":1,"stage":3},{"index":1,"level":2,"stage":8}]})");
    EXPECT_TRUE(tasks.GetIsShowPanel(1, 4));
    EXPECT_FALSE(tasks.GetIsShowPanel(1, 3));
    EXPECT_TRUE(tasks.GetIsShowPanel(2, 9));
    // Rows that do not exist never announce anything.
    EXPECT_FALSE(tasks.GetIsShowPanel(0, 1));
    EXPECT_FALSE(tasks.GetIsShowPanel(3, 9));
}

TEST_F(LevelTableTest, BadTextKeepsTheTable) {
    tasks.OnInitLevelConfig(R"({"LevelRewardDatasJson":[{"index":0,"level":7,"stage":3}]})");
    // The row must be parsed before the old table is replaced, otherwise level 7 would be lost.
    EXPECT_ANY_THROW(tasks.OnInitLevelConfig(R"({"LevelRewardDatasJson":[{"level":"x"}]})"));
    ASSERT_EQ(tasks.levelRewardConfig().size(), 1u);
    EXPECT_EQ(tasks.GetUserLevel(0), 7);
}

// The shipped table has the gear levels the viewer and the HUD look for, in rising stages.
TEST_F(LevelTableTest, ShippedTableHasTheGearLevels) {
    tasks.LoadLevelConfig();
    const auto& rows = tasks.levelRewardConfig();
    ASSERT_FALSE(rows.empty());
    // A row whose stage did not rise could never be the first to reach a count.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GT(rows[i].stage, rows[i - 1].stage) << "row " << i;
    }
    for (int gear : {4, 9, 13, 17, 29, 40}) {
        bool found = false;
        for (const auto& row : rows) {
            found = found || row.level == gear;
        }
        EXPECT_TRUE(found) << "level " << gear;
    }
}

}  // namespace
