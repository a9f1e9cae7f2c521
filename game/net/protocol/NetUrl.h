#pragma once
// Paths of the game API server and of the coloring resource service, appended to the base
// addresses of the deployment settings. The game's transport and the sandbox backend both
// read them from here, so the two sides cannot drift apart.

struct NetUrl {
    // Login and user.
    static constexpr const char* wxLoginUrl = "/login";
    static constexpr const char* bindWeChat = "/user/bindWechat";
    static constexpr const char* userInfoUrl = "/user/info";
    static constexpr const char* getIndulgeStatus = "/project/getIndulgeStatus";
    static constexpr const char* userContentUrl = "/user/content/infoV2";
    static constexpr const char* userContentUpdateUrl = "/user/content/update";
    static constexpr const char* userAccountInfoUrl = "/accountV2/info";
    // Rewards and scenes.
    static constexpr const char* getPiggyCoinUrl = "/account/yesterdayCoin/take";
    static constexpr const char* saveAndReward = "/ecpm/saveAndRewardV2";
    static constexpr const char* sigmobToken = "/ecpm/reward/multiple/v2";
    static constexpr const char* sceneList = "/scene/list";
    static constexpr const char* getSceneRewardV2 = "/scene/reward/v2";
    static constexpr const char* sceneGetUserCurrentRatio = "/scene/getUserCurrentRatio";
    static constexpr const char* getTimesAddEightieth = "/times/add/eightieth";
    static constexpr const char* getTimeEightieth = "/times/get/eightieth";
    // Withdrawal.
    static constexpr const char* getWithdrawDicUrl = "/account/withdraw/dictionary";
    static constexpr const char* postWithdrawAllUrl = "/accountV2/ecpm/withdraw/all";
    static constexpr const char* checkCaptchaValue = "/user/checkCaptchaValue";
    static constexpr const char* withdrawPlayList = "/account/withdraw/playList";
    static constexpr const char* GetAccountV2WithdrawList = "/accountV2/withdraw/list";
    // Reporting, risk and strategy.
    static constexpr const char* GetTXUserName = "/withdraw/getUserName";
    static constexpr const char* SaveAttrCode = "/user/saveAttrCode";
    static constexpr const char* userEventSave = "/event/record/save";
    static constexpr const char* uploadUserRiskControl = "/mmoUserRiskControl/report";
    static constexpr const char* riskLevel = "/user/getRiskLevel";
    // Coloring resource service (unsigned).
    static constexpr const char* applyResList = "/zorpapi/businessPackage/open/list";
    static constexpr const char* extensionBanner = "/zorpapi/extensionBanner/open/list";

    // Declared by the game but never requested by it.
    static constexpr const char* postWithdrawUrl = "/account/withdraw/create";
    static constexpr const char* getWithdrawalsUrl = "/account/withdraw/list";
    static constexpr const char* getRedPacketNumUrl = "/redPacket/amount";
    static constexpr const char* getRedPacketUrl = "/redPacket/create";
    static constexpr const char* openRedPacketUrl = "/redPacket/draw";
    static constexpr const char* getTurntableContentUrl = "/luckDraw/contents";
    static constexpr const char* getTurntableResultUrl = "/luckDraw/draw";
    static constexpr const char* getTurntableNumUrl = "/luckDraw/times/available";
    static constexpr const char* globalContantsUrl = "/global/contants";
    static constexpr const char* withdrawTimes = "/account/withdraw/times";
    static constexpr const char* getCaptchaValue = "/user/getCaptchaValue";
    static constexpr const char* saveEcpm = "/user/saveEcpm";
    static constexpr const char* getUserTodayCheck = "/user/signInOnDay";
    static constexpr const char* getPacketDoubled = "/redPacket/drawMultiple";
    static constexpr const char* setRedPacketUrl = "/redPacket/drawAppoint";
    static constexpr const char* getdrawAppoint = "/redPacket/drawAppoint/v2";
    static constexpr const char* sigmob = "/ecpm/saveAndReward/sigmob";
    static constexpr const char* sdkPortrait = "/mmoSdkCode/sdk/portrait";
    static constexpr const char* extractContribution = "/user/upTAId";
    static constexpr const char* getUserTags = "/excute/getStrategy";
    static constexpr const char* sceneReward = "/scene/reward";
};

// Paths of the other services, below their own base addresses.
struct ServicePaths {
    static constexpr const char* realNameCheck = "/anti/identity/check";
    static constexpr const char* rtaQuery = "/rta/query";
    // Content delivery network folder below the server root, and the configuration file in it.
    static constexpr const char* resRoot = "/tuse/res";
    static constexpr const char* configFile = "game.json";
    // The guide's clips below the server root ("softboot/clip1.mp4" ...).
    static constexpr const char* guideRoot = "/guide";
    // The user agreement and the privacy policy the consent screen links to.
    static constexpr const char* termsPage = "/page/terms.html";
    static constexpr const char* privacyPage = "/page/privacy.html";
};
