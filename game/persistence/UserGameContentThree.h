#pragma once
// Content record three of the player: today's counters. Kept on the server and uploaded whole
// as "content3"; the first load on a later day replaces it with an empty record (DayChange).

#include <string>

#include "game/framework/json/Record.h"

struct UserGameContentThree {
    int todayWatchVideo = 0;
    int todayCheckIn = 0;
    std::string todayTaskCompleteList;
    std::string todayTaskRecievedList;
    std::string todayDividendsTaskCompleteList;
    std::string todayDividendsTaskRecievedList;
    std::string userLastLoginDay = "2021-08-25";
    double todayEcpmAverage = 0;
    double todayEcpmClickNum = 0;
    int todayGold = 0;
    float todayMony = 0;
    int curContinuousLoginNum = 0;
    int maxContinuousLoginNum = 0;
    int loginDays = 0;
    int todayFinishNum = 0;
    int todayUseAutoNum = 0;
    int todayUsePromptNum = 0;
    int todayPropitiousRedNum = 0;
    std::string getRedPacketTime;
    int getRedPacketContinue = 0;
    int todayUserWithdrawFrequency = 0;
    bool todaySendAutoPop = false;
    bool operator==(const UserGameContentThree&) const = default;
};
GAME_RECORD(UserGameContentThree, todayWatchVideo, todayCheckIn, todayTaskCompleteList,
            todayTaskRecievedList, todayDividendsTaskCompleteList, todayDividendsTaskRecievedList,
            userLastLoginDay, todayEcpmAverage, todayEcpmClickNum, todayGold, todayMony,
            curContinuousLoginNum, maxContinuousLoginNum, loginDays, todayFinishNum,
            todayUseAutoNum, todayUsePromptNum, todayPropitiousRedNum, getRedPacketTime,
            getRedPacketContinue, todayUserWithdrawFrequency, todaySendAutoPop)
