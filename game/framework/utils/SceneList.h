#pragma once
// One entry of the server's scene strategy list.

#include <string>

#include "game/framework/json/Record.h"

struct SceneList {
    std::string sceneDesc;
    std::string sceneCode;
    std::string sceneName;
    std::string prizeType;
    std::string sceneId;
    std::string id;
    std::string ratio;  // a decimal number as text
    int qualifyNum = 0;
};
GAME_RECORD(SceneList, sceneDesc, sceneCode, sceneName, prizeType, sceneId, id, ratio, qualifyNum)
