#pragma once
// The saved state of one catalogue picture; the saved list "All_Item" is an array of these.

#include <string>
#include <vector>

#include "game/catalogue/ColorResData.h"
#include "game/framework/json/Record.h"

struct MainItemSaveData {
    std::vector<int> record;  // numbers of the painted blocks
    float prog = 0;           // percentage painted, 0 to 100
    std::string qualityGrade;
    int Sequence = 0;
    std::string Status;
    ContentSnapshot ContentResData;
    bool Hight = false;  // the high-definition photo of the finished picture was saved
    bool isNew = false;  // a daily picture offered today
    bool operator==(const MainItemSaveData&) const = default;
};
GAME_RECORD(MainItemSaveData, record, prog, qualityGrade, Sequence, Status, ContentResData, Hight,
            isNew)
