/*
 * Plain data with public fields, member-wise equality and a JSON mapping, and no logic of its own.
 * The values below are what a player without stored content starts from. The type enforces no
 * ranges or links between fields, so whoever changes one must keep related ones in step. The
 * struct and the GAME_RECORD list at the end have to be edited together.
 */
#pragma once
// Content record two of the player: lifetime counters, settings switches and the economy state.
// Kept on the server and uploaded whole as "content2". Fields nothing here changes are carried
// so that an upload keeps the server's values.

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/json/Record.h"

// A copy is fully independent, since strings and vectors are held by value. Two copies can
// therefore be compared with == to find out whether anything changed.
struct UserGameContentTwo {
    // Text fields without an initialiser start empty, so a reader has to accept "" as well as real
    // content.
    std::string achieveState;
    std::string achieveList;
    int checkinDays = 0;
    // This pair and userLastLoginDay also exist in UserGameContentThree. That record is replaced
    // by an empty one on a later day, whereas the values here carry on.
    int curContinuousLoginNum = 0;
    int maxContinuousLoginNum = 0;
    int status = 0;
    // Separate from UserData::cid, which starts at 2 and lives in the local file; setting one does
    // not change the other.
    std::int64_t cid = 0;
    // The spelling is part of the stored form, because the record macro is given the member names.
    // Renaming a field would lose the value already kept under the old name.
    int fristShowAdFree = 0;
    int totalWatchVideo = 0;
    int totalInterstitialNum = 0;
    int rewardEcpmUploadTimes = 0;
    int nativeEcpmUploadTimes = 0;
    int bannerEcpmUploadTimes = 0;
    int intersEcpmUploadTimes = 0;
    int intersPageEcpmUploadTimes = 0;
    int splashEcpmUploadTimes = 0;
    bool IsFirstWithDraw = false;
    // Starts empty, as do the other lists here, so check the size before indexing.
    std::vector<int> rewardTimesList;
    int CurrentGear = 0;
    // Switches are stored as int, not bool. This one and the next three start at 1, and the four
    // after them at 0, so a new player begins with the first group set and the second clear.
    int musicState = 1;
    int soundState = 1;
    int shakeState = 1;
    int autoSelectState = 1;
    int hideFinishState = 0;
    int highlightState = 0;
    int tintLabelState = 0;   // number labels in their target colours
    int patternAidState = 0;  // the colour-blind aid's patterns
    int totalPacketGetSucceedNum = 0;
    int userWithdrawFrequency = 0;
    int userRewardClickNum = 0;
    std::string ecpmValue;
    // Starts as "0" rather than empty, unlike ecpmValue, so it reads as a number from the
    // beginning. It is text and is not tied to the numeric userLtvValue below.
    std::string ltvValue = "0";
    bool hasUploadEcpmvalue = false;
    double userLtvValue = 0;
    double userCurLogLtv = 0;
    int userIPURewardNum = 0;
    std::string userEcpmLastThree;
    // A date without a time, in contrast to the login dates of UserData. The fixed starting value
    // means a new record already holds a well-formed day that differs from the current one.
    std::string userLastLoginDay = "2021-08-25";
    std::string userQuitDate;
    int userState = 0;
    std::string errorTime;
    int totalAchieveGetNum = 0;
    int totalTaskGetNum = 0;
    int ecpmMore5 = 0;
    int ecpmMore6 = 0;
    int ecpmMore10 = 0;
    int ecpmMore15 = 0;
    int ecpmMore20 = 0;
    int ecpmMoreD = 0;
    int ecpmMoreK = 0;
    std::vector<int> ecpmMoreList;
    int ecpmMoreConfig = 0;
    std::string userIpuMecpmN;
    std::string userIpuAecpmB;
    int userPiggyBankTimes = 0;
    std::string userBirthday;
    int rewardContinue = 0;
    std::string uploadReyunID;
    int goldAccumulativeTotalNum = 0;
    // Single precision, while the gold total above it is a whole number; compare sums with a
    // tolerance rather than for equality.
    float redGoldTotalNum = 0;
    int lastTollageNum = 0;
    int rightNum = 0;
    int totalFinishNum = 0;
    int totalUseAutoNum = 0;
    int totalUsePromptNum = 0;
    int totalPropitiousRedNum = 0;
    int withdrawTipsState = 0;
    bool hasRewardE6 = false;
    bool hasRewardE7 = false;
    bool hasRewardE8 = false;
    std::vector<double> rewardNumE10List;
    std::vector<double> rewardNumE11List;
    std::vector<double> rewardNumE12List;
    std::vector<double> rewardNumE2List;
    std::vector<double> rewardNumE3List;
    std::vector<double> rewardNumE5List;
    bool isGuide = false;
    // Compares each member exactly, including the floating-point ones and the list elements in
    // order. A NaN in any of them makes a record unequal even to its own copy.
    bool operator==(const UserGameContentTwo&) const = default;
};
// A field added to the struct but left out here would still count in == but would not travel with
// the JSON, so it would return to its default after a reload.
GAME_RECORD(UserGameContentTwo, achieveState, achieveList, checkinDays, curContinuousLoginNum,
            maxContinuousLoginNum, status, cid, fristShowAdFree, totalWatchVideo,
            totalInterstitialNum, rewardEcpmUploadTimes, nativeEcpmUploadTimes,
            bannerEcpmUploadTimes, intersEcpmUploadTimes, intersPageEcpmUploadTimes,
            splashEcpmUploadTimes, IsFirstWithDraw, rewardTimesList, CurrentGear, musicState,
            soundState, shakeState, autoSelectState, hideFinishState, highlightState,
            tintLabelState, patternAidState, totalPacketGetSucceedNum, userWithdrawFrequency,
            userRewardClickNum, ecpmValue, ltvValue, hasUploadEcpmvalue, userLtvValue,
            userCurLogLtv, userIPURewardNum, userEcpmLastThree, userLastLoginDay, userQuitDate,
            userState, errorTime, totalAchieveGetNum, totalTaskGetNum, ecpmMore5, ecpmMore6,
            ecpmMore10, ecpmMore15, ecpmMore20, ecpmMoreD, ecpmMoreK, ecpmMoreList, ecpmMoreConfig,
            userIpuMecpmN, userIpuAecpmB, userPiggyBankTimes, userBirthday, rewardContinue,
            uploadReyunID, goldAccumulativeTotalNum, redGoldTotalNum, lastTollageNum, rightNum,
            totalFinishNum, totalUseAutoNum, totalUsePromptNum, totalPropitiousRedNum,
            withdrawTipsState, hasRewardE6, hasRewardE7, hasRewardE8, rewardNumE10List,
            rewardNumE11List, rewardNumE12List, rewardNumE2List, rewardNumE3List, rewardNumE5List,
            isGuide)
