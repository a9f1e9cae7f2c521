#include "game/economy/tasks/TaskPanelDataMgr.h"

#include <fstream>
#include <sstream>

#include "game/framework/utils/Tools.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

void TaskPanelDataMgr::OnInitLevelConfig(std::string_view text) {
    LevelRewardDatas datas = RecordFromText<LevelRewardDatas>(text);
    m_levelRewardDatasConfig = std::move(datas.LevelRewardDatasJson);
}

void TaskPanelDataMgr::LoadLevelConfig() {
    // Read from the assets folder until the resource loader serves "GameConfigJson/...".
    const char* env = std::getenv("COLORGAME_ASSETS");
    const std::string root = env && *env ? env : GAME_ASSETS_DIR;
    const std::string path = root + "/" + std::string(LevelRewardPath) + ".json";
    std::ifstream in(path);
    if (!in) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "缺少等级配置: " + path);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    OnInitLevelConfig(text.str());
}

int TaskPanelDataMgr::GetUserLevel(int finished) const {
    for (const LevelRewardItemDatas& entry : m_levelRewardDatasConfig) {
        if (entry.stage >= finished) {
            return entry.level;
        }
    }
    return 1;
}

bool TaskPanelDataMgr::GetIsShowPanel(int index, int stage) const {
    const int row = index - 1;
    if (row < 0 || row >= static_cast<int>(m_levelRewardDatasConfig.size())) {
        return false;
    }
    return stage == m_levelRewardDatasConfig[static_cast<std::size_t>(row)].stage + 1;
}
