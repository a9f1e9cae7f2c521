#pragma once
// Tasks and achievements: the definitions of the daily tasks, achievements, daily dividends and
// levels, the claim states of each (per day for tasks and dividends, for good for achievements),
// their saving in the player data, and the player's level and withdrawal ratio.
// May use: persistence, the framework and engine/core.

#include <string>
#include <string_view>
#include <vector>

#include "game/framework/config/GlobalEnum.h"
#include "game/framework/core/SingletonData.h"
#include "game/framework/json/Record.h"

struct TaskItemData {
    int index = 0;
    std::string title;
    int completeNum = 0;
};
GAME_RECORD(TaskItemData, index, title, completeNum)

struct TaskDatas {
    std::vector<TaskItemData> TaskJson;
};
GAME_RECORD(TaskDatas, TaskJson)

// `title` holds an "x" where the current goal is shown; `completeNum` the successive goals.
struct AchieveItem {
    int index = 0;
    std::string title;
    std::vector<int> completeNum;
};
GAME_RECORD(AchieveItem, index, title, completeNum)

struct AchieveDatas {
    std::vector<AchieveItem> AchieveJson;
};
GAME_RECORD(AchieveDatas, AchieveJson)

// `completeNum` is the level the row needs; `amount` is in hundredths of a yuan.
struct DailyDividendsItemDatas {
    int index = 0;
    std::string title;
    int completeNum = 0;
    int userLevel = 0;
    int amount = 0;
};
GAME_RECORD(DailyDividendsItemDatas, index, title, completeNum, userLevel, amount)

struct DailyDividendsDatas {
    std::vector<DailyDividendsItemDatas> DailyDividendsTaskJson;
};
GAME_RECORD(DailyDividendsDatas, DailyDividendsTaskJson)

// One row of the level table: `level` applies up to `stage` finished pictures.
struct LevelRewardItemDatas {
    int index = 0;
    int level = 0;
    int stage = 0;
};
GAME_RECORD(LevelRewardItemDatas, index, level, stage)

struct LevelRewardDatas {
    std::vector<LevelRewardItemDatas> LevelRewardDatasJson;
};
GAME_RECORD(LevelRewardDatas, LevelRewardDatasJson)

class TaskPanelDataMgr : public SingletonData<TaskPanelDataMgr> {
public:
    static constexpr std::string_view TaskPath = "GameConfigJson/Task";
    static constexpr std::string_view AchievePath = "GameConfigJson/Achieve";
    static constexpr std::string_view DailyDividendsPath = "GameConfigJson/DailyDividendsTask";
    static constexpr std::string_view LevelRewardPath = "GameConfigJson/LevelReward";

    using TaskItemState = GlobalEnum::TaskItemState;

    std::vector<TaskItemData> m_DailyTaskConfig;
    std::vector<AchieveItem> m_AchieveConfig;
    std::vector<DailyDividendsItemDatas> m_dailyDividendsConfig;
    std::vector<LevelRewardItemDatas> m_levelRewardDatasConfig;

    std::vector<int> m_DailyTaskState;
    std::vector<int> m_DailyTaskComplteteState;
    std::vector<int> m_AchieveState;
    std::vector<int> m_AchieveComplteteState;
    std::vector<int> m_DailyDividendsTaskState;
    std::vector<int> m_DailyDividendsTaskComplteteState;

    int m_CurDailyClickIndex = 0;
    int m_CurAchieveClickIndex = 0;
    int m_CurDailyDividendsClickIndex = 0;

    // Loads the four definition resources and restores the saved states from the player data.
    // A resource that is missing or does not read leaves its list empty, after a red log line.
    void OnInitData();
    // The same from given texts (a definition text that does not parse throws RecordError and
    // changes nothing); then the states are restored.
    void OnInitConfigs(std::string_view task, std::string_view achieve, std::string_view dividends,
                       std::string_view levels);
    // Rebuilds the six state lists from the player data's saved texts.
    void RestoreStates();

    // Replaces the level table with the one in `text`; a text that does not parse throws
    // RecordError and the table keeps what it had.
    void OnInitLevelConfig(std::string_view text);
    // Reads the level table alone from the game's resources.
    void LoadLevelConfig();

    void OnSetDailyIndex(int index);
    void OnSetAchieveIndex(int index);
    void OnSetDailyDivIndex(int index);

    void OnChangeDailyTaskState(int index);
    void OnChangeDailyDividenTaskState(int index);
    void OnChangeAchieveState(int index);
    void OnSetDailyTaskComplete(int index, TaskItemState state);
    void OnChangeAchieveCommpleteState(int index, TaskItemState state);
    // Stores state + 1.
    void OnSetDailyDividendsTaskComplete(int index, GlobalEnum::TaskDividendsItemState state);

    // The progress of a daily task or an achievement by its index (0 for an unknown index).
    static int DailyProgress(int index);
    static int AchieveProgress(int index);

    // The level of the first row whose stage is at least `finished`; past the last row that
    // row's level; 1 with no table.
    int GetUserLevel(int finished) const;
    // The ratio text of the withdrawal gear for a count of finished pictures: the first
    // "withdrawal" scene of the server's strategy whose qualifying count is above it, with its
    // "%提现" removed; "1" when there is none.
    std::string GetWithdrawalRatio(int finished) const;
    // Finished pictures still needed to reach the next ratio gear's level (1 when unknown).
    int GetNextRatioStage(int ignored) const;
    // Whether `stage` is one past the stage of row index - 1: the first picture of a new gear.
    bool GetIsShowPanel(int index, int stage) const;

    const std::vector<TaskItemData>& DailyTaskConfig() const { return m_DailyTaskConfig; }
    const std::vector<int>& DailyTaskState() const { return m_DailyTaskState; }
    const std::vector<int>& DailyTaskComplteteState() const { return m_DailyTaskComplteteState; }
    const std::vector<AchieveItem>& AchieveConfig() const { return m_AchieveConfig; }
    const std::vector<DailyDividendsItemDatas>& dailyDividendsConfig() const {
        return m_dailyDividendsConfig;
    }
    const std::vector<LevelRewardItemDatas>& levelRewardConfig() const {
        return m_levelRewardDatasConfig;
    }
    const std::vector<int>& DailyDividendsTaskState() const { return m_DailyDividendsTaskState; }
    const std::vector<int>& DailyDividendsTaskComplteteState() const {
        return m_DailyDividendsTaskComplteteState;
    }
    const std::vector<int>& AchieveState() const { return m_AchieveState; }
    const std::vector<int>& AchieveComplteteState() const { return m_AchieveComplteteState; }
    int CurAchieveClickIndex() const { return m_CurAchieveClickIndex; }
    int CurDailyClickIndex() const { return m_CurDailyClickIndex; }
    int CurDailyDividendsClickIndex() const { return m_CurDailyDividendsClickIndex; }

    // The level thresholds of the withdrawal ratio gears.
    static constexpr int RatioLevels[] = {4, 9, 13, 17, 29, 40};

private:
    enum class Family { Achieve, Daily, Dividends };
    void Save(Family family);
};
