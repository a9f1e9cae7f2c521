#pragma once
// Content record one of the player: props, the red-packet progress and the progress counters.
// Kept on the server and uploaded whole as "content1".

#include <string>
#include <vector>

#include "game/framework/json/Record.h"

struct UserSave {
    int syntheticNum = 0;
    int curLevel = 0;
    std::vector<int> taskCollection;
    std::string geteveryTaskTime;
    int EightiethNum = 0;
    // Pictures finished, never reset despite the name; the 80th sends the milestone request.
    int passNumToday = 0;
    int passNumInAll = 0;
    int isShowNewPlayer = 0;
    int openRedPackNum = 0;
    bool operator==(const UserSave&) const = default;
};
GAME_RECORD(UserSave, syntheticNum, curLevel, taskCollection, geteveryTaskTime, EightiethNum,
            passNumToday, passNumInAll, isShowNewPlayer, openRedPackNum)

struct UserGameContentOne {
    int popNum = 0;
    int paintNum = 0;
    UserSave userSave;
    bool operator==(const UserGameContentOne&) const = default;
};
GAME_RECORD(UserGameContentOne, popNum, paintNum, userSave)
