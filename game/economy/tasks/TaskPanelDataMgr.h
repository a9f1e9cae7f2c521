#pragma once
// Tasks and achievements: definitions, claim states and the player's level. So far only the
// level table ("GameConfigJson/LevelReward") and the level rules that the picture viewer reads.
// May use: the framework and engine/core.

#include <string>
#include <string_view>
#include <vector>

#include "game/framework/core/SingletonData.h"
#include "game/framework/json/Record.h"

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
    static constexpr std::string_view LevelRewardPath = "GameConfigJson/LevelReward";

    std::vector<LevelRewardItemDatas> m_levelRewardDatasConfig;

    const std::vector<LevelRewardItemDatas>& levelRewardConfig() const {
        return m_levelRewardDatasConfig;
    }

    // Replaces the level table with the one in `text`; a text that does not parse throws
    // RecordError and the table keeps what it had.
    void OnInitLevelConfig(std::string_view text);
    // Reads the level table from the game's resources (the JSON file under the assets'
    // "GameConfigJson" folder). A missing file leaves the table empty, after a red log line.
    void LoadLevelConfig();

    // The level of the first row whose stage is at least `finished`; 1 when none is.
    int GetUserLevel(int finished) const;
    // Whether `stage` is one past the stage of row index - 1: the first picture of a new gear.
    bool GetIsShowPanel(int index, int stage) const;
};
