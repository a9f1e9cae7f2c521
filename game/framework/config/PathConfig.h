#pragma once
// Resource path constants and the handful of process-wide values that change while the game
// runs. The values belong to the current World, so a fresh World starts them over.

#include <string>

#include "engine/core/World.h"
#include "game/framework/config/GlobalEnum.h"

// The mutable values with their start values; one per World.
struct PathConfigValues {
    std::string code;  // the last WeChat authorisation code
    GlobalEnum::AdsType adType = GlobalEnum::AdsType::None;
    std::string rewardEcpmNum;
    std::string rewardInstanceID;
    int rewardAdClick = 0;
    std::string transId;
    bool IsBlackListUser = false;
    int CurGoldNum = 0;
    int CurGoldTollageNum = 0;
    int SelectColorIndex = 0;
};

struct PathConfig {
    static inline const std::string LEVELDATAS = "LevelDatas1.json";
    static inline const std::string JSONCONFIG = "GameConfigJson/";
    static inline const std::string AUDIOCONFIG = "Audio/";

    static PathConfigValues& Values() {
        return engine::World::Current().Service<PathConfigValues>();
    }

    // PathConfig::adType() = GlobalEnum::AdsType::Bubble; reads and writes the World's value.
    static std::string& code() { return Values().code; }
    static GlobalEnum::AdsType& adType() { return Values().adType; }
    static std::string& rewardEcpmNum() { return Values().rewardEcpmNum; }
    static std::string& rewardInstanceID() { return Values().rewardInstanceID; }
    static int& rewardAdClick() { return Values().rewardAdClick; }
    static std::string& transId() { return Values().transId; }
    static bool& IsBlackListUser() { return Values().IsBlackListUser; }
    static int& CurGoldNum() { return Values().CurGoldNum; }
    static int& CurGoldTollageNum() { return Values().CurGoldTollageNum; }
    static int& SelectColorIndex() { return Values().SelectColorIndex; }
};
