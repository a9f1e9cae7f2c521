#pragma once
// The analytics facade: every part of the game reports what happened through one of its
// operations and never depends on a result. It keeps the vocabulary (user attribute names,
// milestone tables) and hands each attribute batch, funnel event and milestone to the World's
// analytics sink as one JSON record; without a sink they are dropped.
// May use: persistence, the framework, engine/core and platform/api (the sink); the transport
// hands it the configuration values it needs.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/analytics/ZelmorEventObject.h"
#include "game/framework/core/Singleton.h"
#include "platform/api/AnalyticsSink.h"

class CAnalytics : public Singleton<CAnalytics> {
public:
    CAnalytics();

    nlohmann::ordered_json tqUserDataDict = nlohmann::ordered_json::object();
    nlohmann::ordered_json tqDataDict = nlohmann::ordered_json::object();
    double interstitialLastTime = 0;
    int nStartEvent = 0;
    // The lifetime-value ladder, its attribution tokens and event names.
    std::vector<double> points;
    std::vector<std::string> tokens;
    std::vector<std::string> eventNames;
    std::map<double, std::string> tokenDic;
    std::map<double, std::string> eventNameDic;
    std::vector<double> pointsHasLog;
    // Attribution tokens of the milestone events by event name (build settings; empty here).
    std::map<std::string, std::string> milestoneTokens;

    // The current World's facade: an installed stand-in, the scene service, or (while the
    // World shuts down) a detached one that still accepts calls.
    static CAnalytics& Instance();
    static void Install(std::unique_ptr<CAnalytics> service);
    // From now on in this World a login day counted by the user record reaches
    // Instance().OnLoadingDays(). The boot calls it before the store is made; a second call
    // does nothing.
    static void ListenToSaveStore();
    // The level from which the user-level milestone counts once (the remote configuration's
    // levelX): the transport hands it over when the configuration arrives.
    static constexpr int kDefaultLevelX = 5;  // the configuration's default
    static void SetLevelX(int level);
    static int LevelX();
    // The sink records go to (not owned); null drops them.
    static void SetSink(platform::AnalyticsSink* sink);
    static platform::AnalyticsSink* Sink();
    // Hands one record to the sink.
    static void Emit(const nlohmann::ordered_json& record);

    // --- User attributes ------------------------------------------------------------------
    void WriteSingleAttrib(const std::string& key, const nlohmann::ordered_json& value);
    void WriteUser();
    void SendUserDay();
    void OnFirstOpen();
    void OnNetwork(const std::string& channelName);
    void LastLogin();
    void OnTotalWatchRewardFrequency();
    virtual void OnLoadingDays();
    void OnUsePacket();
    void OnCheckinTimes();
    void UserTotalWithdrawNum(float cashWithdraw);
    void UserTotalWithdrawFrequency(int total);
    void UserAmountNum();
    void UserTotalTaskCompletedNum();
    void userTotalAchieveCompleteNum();
    void OnOpenTemplate();
    void OnCompleteTemplate(int level);
    void OnMusicStateChange(bool state);
    void OnSoundStateChange(bool state);
    void OnInterstitialFrequency();
    void OnUserLoginState(int state);

    // --- Events with a debug line -----------------------------------------------------------
    void OnRewardRequestForOne(const std::string& position);
    void OnRewardRequest(const std::string& position);
    void OnRewardShow(const std::string& position, int state);
    void OnReachHome(float seconds);

    // --- Events with a parameter record ---------------------------------------------------
    void cash_withdraw(const std::string& state);
    void pvbegin_home();
    void task_interstitial_trigger();
    void pvbegin_interstitial_open();
    void task_interstital_location(const std::string& errorCode);
    void task_reward_location(const std::string& position);
    void task_reward_trigger(const std::string& position);
    void pvbegin_reward_open(const std::string& position);
    void task_reward_error(const std::string& position, const std::string& error_code);

    // --- Reporting points without an effect -------------------------------------------------
    void InitAnalytic();
    void WriteAnalytic(int type, const nlohmann::ordered_json& map) { (void)type, (void)map; }
    void WriteUserOnce(const nlohmann::ordered_json& map) { (void)map; }
    void WriteNewUser() {}
    void SendUserAtSave() {}
    bool isNewPlayer() { return false; }
    void OnWeChatLogin() {}
    void AppStartEvent() {}
    void AppLoadErrEvent() {}
    void OnInstallVersion() {}
    void CurrentVersion() {}
    void OngameStart() {}
    void OnAppEnd(int position) { (void)position; }
    void OnGetPacket() {}
    void OnCheckInContinuous() {}
    void OnTurntableUse() {}
    void UserPiggyGetNum() {}
    void OnLevel() {}
    void OnLevelStart() {}
    void OnLevelComplete() {}
    void OnLevelFail() {}
    void OnInterstitialRequest() {}
    void OnInterstitialShow() {}
    void OnInterstitialClick() {}
    void OnIntersPageRequest(const std::string& position) { (void)position; }
    void OnIntersPageShow() {}
    void OnIntersPageClick() {}
    void OnTaskClick(int index) { (void)index; }
    void OnTaskGet(int index) { (void)index; }
    void OnAchieveClick(int index) { (void)index; }
    void OnAchieveGet(int index) { (void)index; }
    void OnTaskClick_2(const std::string& tab) { (void)tab; }
    void OnWithDrawSuccess(int amount) { (void)amount; }
    void OnDailyCheckInShow() {}
    void OnDailyCheckInClick() {}
    void OnDailyCheckInDone() {}
    void OnGuideShow() {}
    void OnGuideFinish() {}
    void OnPacketGet() {}
    void OnPacketOpen(const std::string& position) { (void)position; }
    void OnPacketGot(const std::string& position, float amount) { (void)position, (void)amount; }
    void OnPacketClose(const std::string& position) { (void)position; }
    void OnMobDNA(const std::vector<int>& tags) { (void)tags; }
    void OnMobDNAError() {}
    void OnReachHomeList() {}
    void OnWithdrawClick() {}
    void OnWithdrawCloseClick() {}
    void OnSettingClick() {}
    void OnSettingCloseClick() {}
    void OnTaskCloseClick() {}
    void OnDailyCheckInCloseClick() {}
    void OnTurntableClick() {}
    void cash_withdraw_click() {}
    void OnTurntableClose() {}
    void OnPiggyClick() {}
    void OnPiggyCloseClick() {}
    void OnBubblePacketClick() {}
    void OnLevelPacketClick() {}
    void OnluckyPacketClick() {}
    void OnBatterPacketClick() {}
    void OnWechatClick() {}
    virtual void OnLoginSucceed() {}
    virtual void OnLoginFail(const std::string& reason) { (void)reason; }
    void OnTongguanHongBao(const std::string& mbId) { (void)mbId; }
    void OnFind(const std::string& mbId) { (void)mbId; }
    void OnAutoPaint(const std::string& mbId) { (void)mbId; }
    void OnTurntableShow() {}
    void OnTurntableSuccess() {}
    void OnPiggyShow() {}
    void OnPiggySuccess() {}
    void OnAdShowCallBack(int type, float value, int times) {
        (void)type, (void)value, (void)times;
    }
    void OnSwipeVerificationShow() {}
    void OnSwipeVerificationSucceed() {}
    void OnClickDownload(const std::string& appName) { (void)appName; }

    // --- Attribution milestones -----------------------------------------------------------
    // The milestone event for the value, "" when the value is not a milestone.
    static std::string RewardNumEvent(int count);
    static std::string RewardClickEvent(int count);
    static std::string UserLevelEvent(int level);
    static bool IsWithdrawMilestone(int count);
    void OnLogAdjustRewardNumReport(int count);
    void OnLogAdjustRewardClick(int count);
    void OnUserWithdrawSucceed(int count);
    void OnLogAdjustUserLevel(int level);
    void OnLogAdjustRewardEcpm(double ecpm);
    void OnLogAdjustLTV(double value);

private:
    void AddAttribute(const std::string& key, const nlohmann::ordered_json& value);
    void Milestone(const std::string& eventName);
    static std::string ServerDateText();
};
