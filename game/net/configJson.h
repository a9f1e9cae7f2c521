#pragma once
// The remote configuration "game.json": the switches and tables of the reward economy, the
// channel and update data and the values kept for the server's bookkeeping. Members are read
// without regard to case; a missing member keeps its default. It is a save-store record, so
// the last good copy can be read back when the download fails.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/tbl_db.h"

struct GoldTollage {
    int deductBaseNum = 1000;
    float goldReturnRatio = 0.5f;
    std::string minRange = "-1, 3000, 12000, 25000, 35000, 55000, 80000";
    std::string maxRange = "3000, 12000, 25000, 35000, 55000, 80000,99999999";
    std::string tollageRatio = "3, 10, 20, 25, 30, 35, 45";
    std::string tollageDeduct = "0, 210, 1410, 2660, 4410, 7160, 15160";
};
GAME_RECORD(GoldTollage, deductBaseNum, goldReturnRatio, minRange, maxRange, tollageRatio,
            tollageDeduct)

struct EcpmKBI {
    int startPlayTimes = 3;
    std::vector<double> minRange{0, 2.99, 6.99, 7.99, 8.99, 9.99};
    std::vector<double> maxRange{2.99, 6.99, 7.99, 8.99, 9.99, 9999};
    std::vector<int> playTimes{6, 5, 4, 3, 2, 1};
    std::vector<std::string> eventName{"KE1", "KE2", "KE3",  "KE4",  "KE5",  "KE6", "KE7",
                                       "KE8", "KE9", "KE10", "KE11", "KE12", "KE13"};
    std::string reYunEventName = "rewardA1ecpm≥B1";
};
GAME_RECORD(EcpmKBI, startPlayTimes, minRange, maxRange, playTimes, eventName, reYunEventName)

struct RiskTest {
    int times = 0;
    int rangeBig = 0;
    int rangeLittle = 0;
    int userState = 0;
    std::string eventName;
};
GAME_RECORD(RiskTest, times, rangeBig, rangeLittle, userState, eventName)

struct RedPacketError {
    int continueTimes = 2;
    int intervalTime = 2;
    int userState = 0;
    std::string eventName;
};
GAME_RECORD(RedPacketError, continueTimes, intervalTime, userState, eventName)

struct RewardEcpmKPIV1 {
    int adNum = 0;
    int standardNum = 0;
    float normEcpmValue = 0;
};
GAME_RECORD(RewardEcpmKPIV1, adNum, standardNum, normEcpmValue)

class configJson : public tbl_db {
public:
    // Record name of the saved copy: "configJson" until the boot makes it lang + "_android".
    static std::string& lan_sys();
    static inline int gAutoSaveTime = 1;
    static inline const std::string update = "updateJson";

    // Validity.
    std::string state = "suc";
    int ver = 1;

    // Channel and installation package.
    nlohmann::json apk_channel = nlohmann::json::object();
    int apkautoupdate = 0;
    int apkvercode = 0;
    std::string apkurl;
    std::string apkver;
    int apkaddr = 0;
    int ad_version = 0;
    std::vector<int> close_Channelversion{1, 2};

    // Attribution and analytics.
    std::vector<std::string> freeChannel{"应用宝", "应用宝渠道包", "抖音", "快手", "Organic"};
    std::vector<double> ecpmComparedValues{2.308, 4.615, 6.923, 9.231, 11.538, 13.846};
    std::vector<std::string> attributionCode{"D", "N", "R", "S", "SS", "SSS", "SR"};
    int organicUsersEcpmImpairment = 2;
    int levelX = 5;
    std::string IpuEcpmTimes = "10,2,3";
    std::string IpuM_EcpmNTimesL = "10,2,3";
    std::string IpuA_EcpmBTimesL = "10,2,3";

    // Reward economy.
    std::string minEcpmRange =
        "0.00,2.99,6.99,7.99,8.99,9.99,11.99,13.99,86.99,146.99,292.99,366.99,466.99";
    std::string maxEcpmRange =
        "2.99,6.99,7.99,8.99,9.99,11.99,13.99,86.99,146.99,292.99,366.99,466.99,9999.99";
    std::string netEcpmRatio = "0.50,0.40,0.42,0.44,0.46,0.48,0.50,0.52,0.52,0.52,0.52,0.52,0.52";
    int newGold = 8;
    float _newGold = 0;
    std::vector<GoldTollage> goldTollageList;
    int ecpmD = 5;
    int ecpmK = 5;
    std::string isOpenHighEcpm = "false";
    std::string isOpenShowIntersOnCloseReward = "false";
    std::string isOpenRewardByRiskLevel = "false";
    std::string adTimes = "6,5,4,3,2,1";

    // Withdrawal.
    std::string isOpenWithdrawNumCheck = "false";
    // "true": a withdrawal waits for the slider check first.
    std::string isOpenCaptchaCheck = "false";
    int withdrawNumOnTag1 = 1;
    int withdrawNumOnTag2 = 1;
    int withdrawNumOnTag3 = 1;

    // Kept for the server's bookkeeping; the game does not read them.
    int NetStatus = 0;
    int completeTemplateNum = 3;
    int ttUpdateHour = 8;
    std::string upgradeShop;
    int saveTime = 60;
    std::string cdnUrl;
    std::string webUrl;
    float cloudEcpm = 0;
    int ad_cd = 15;
    nlohmann::json tj_default = nlohmann::json::array();
    float nSoftbootsec = 10;
    int showRewardTime = 20;
    int showInsertTime = 8;
    int nTQValue = 1;
    int svgshow = 60;
    int levelCompletedIndex = 10;
    int timeX = 50;
    float ltvXX = 0.5f;
    float ltvYY = 0.5f;
    int rewardX = 5;
    float ltvA = 0.3f, ltvB = 0.3f, ltvC = 0.3f, ltvD = 0.3f, ltvE = 0.3f, ltvF = 0.3f, ltvG = 0.3f;
    float ltv12 = 10;
    int ecpmXX = 5;
    int ecpmYY = 5;
    float notPass = 0;
    int passGold = 100;
    int rewardC = 5;
    int rewardJ = 5;
    std::string channelName = "douyin";
    std::string minEcpmRange_Adjust = "0.00,2.99,6.99,7.99,8.99,9.99";
    std::string maxEcpmRange_Adjust = "2.99,6.99,7.99,8.99,9.99,9999.00";
    std::string ecpmEventName = "AC1,AC2,AC3,AC4,AC5,AC6";
    std::string averageEcpmMinRange = "0,30";
    std::string averageEcpmMaxRange = "30,9999";
    std::string adClickTimes = "10,10";
    std::string warningValue = "15,20";
    std::string thirtyM = "20,25";
    std::string twelveH = "30,30";
    std::string delteUser = "40,40";
    std::string eventNameW = "CTRAW,CTRBW";
    std::string eventNameM = "CTRA30m,CTRB30m";
    std::string eventNameH = "CTRA12h,CTRB12h";
    std::string eventNameB = "CTRAB,CTRBB";
    int todayMaxGold = 500000;
    std::vector<RiskTest> riskTest;
    std::vector<EcpmKBI> ecpmKbi;
    std::vector<EcpmKBI> newEcpmKbi;
    std::string isOpenValicUser = "false";
    std::string isOpenClickRate = "false";
    std::string isOpenRedError = "false";
    std::string isOpenMob = "false";
    std::vector<RedPacketError> redPacketErrorList;
    std::vector<RewardEcpmKPIV1> rewardEcpmKPI;
    int openRedpacketByLevelTimes = 1;
    int openRedpacketByLevelTimesB = 1;
    int showIntersTimes = 2;
    std::string rewardEcpmKBI_E6 = "0.4,6";
    std::string rewardEcpmKBI_E7 = "0.4,6";
    std::string rewardEcpmKBI_E8 = "0.4,6";
    std::string rewardEcpmKBI_E10 = "10,4,10.00";
    std::string rewardEcpmKBI_E11 = "10,4,10.00";
    std::string rewardEcpmKBI_E12 = "10,4,10.00";
    std::string rewardEcpmKBI_E2 = "4,10.00";
    std::string rewardEcpmKBI_E3 = "4,10.00";
    std::string rewardEcpmKBI_E5 = "4,10.00";

    // A switch text counts as on only when it is "true".
    static bool IsOn(std::string_view value) { return value == "true"; }

    // A comma list as numbers: blanks around them allowed, an entry that is not a number is 0.
    static std::vector<float> FloatList(std::string_view list);
    static std::vector<int> IntList(std::string_view list);
    static std::vector<std::string> TextList(std::string_view list);

    // Copies the `apk_channel` entry of the channel (or the fall-back entry "0") into the
    // top-level package fields; without either entry nothing changes. A member of the wrong
    // type leaves its field alone, except close_Channelversion, which becomes empty.
    void ApplyChannel(const std::string& channel);

    // Parses a downloaded file leniently (a number written as text reads as the number, a member
    // of an unusable type keeps its default with a red log line); throws RecordError when the text
    // is not a JSON object.
    static configJson Parse(std::string_view text);
    // Parses the saved copy, the application's own serialisation, strictly.
    static configJson ParseSaved(std::string_view text);

    std::string ToString() const override;
};
GAME_RECORD_DERIVED(
    configJson, tbl_db, state, ver, apk_channel, apkautoupdate, apkvercode, apkurl, apkver, apkaddr,
    ad_version, close_Channelversion, freeChannel, ecpmComparedValues, attributionCode,
    organicUsersEcpmImpairment, levelX, IpuEcpmTimes, IpuM_EcpmNTimesL, IpuA_EcpmBTimesL,
    minEcpmRange, maxEcpmRange, netEcpmRatio, newGold, _newGold, goldTollageList, ecpmD, ecpmK,
    isOpenHighEcpm, isOpenShowIntersOnCloseReward, isOpenRewardByRiskLevel, adTimes,
    isOpenWithdrawNumCheck, isOpenCaptchaCheck, withdrawNumOnTag1, withdrawNumOnTag2,
    withdrawNumOnTag3, NetStatus, completeTemplateNum, ttUpdateHour, upgradeShop, saveTime, cdnUrl,
    webUrl, cloudEcpm, ad_cd, tj_default, nSoftbootsec, showRewardTime, showInsertTime, nTQValue,
    svgshow, levelCompletedIndex, timeX, ltvXX, ltvYY, rewardX, ltvA, ltvB, ltvC, ltvD, ltvE, ltvF,
    ltvG, ltv12, ecpmXX, ecpmYY, notPass, passGold, rewardC, rewardJ, channelName,
    minEcpmRange_Adjust, maxEcpmRange_Adjust, ecpmEventName, averageEcpmMinRange,
    averageEcpmMaxRange, adClickTimes, warningValue, thirtyM, twelveH, delteUser, eventNameW,
    eventNameM, eventNameH, eventNameB, todayMaxGold, riskTest, ecpmKbi, newEcpmKbi,
    isOpenValicUser, isOpenClickRate, isOpenRedError, isOpenMob, redPacketErrorList, rewardEcpmKPI,
    openRedpacketByLevelTimes, openRedpacketByLevelTimesB, showIntersTimes, rewardEcpmKBI_E6,
    rewardEcpmKBI_E7, rewardEcpmKBI_E8, rewardEcpmKBI_E10, rewardEcpmKBI_E11, rewardEcpmKBI_E12,
    rewardEcpmKBI_E2, rewardEcpmKBI_E3, rewardEcpmKBI_E5)
