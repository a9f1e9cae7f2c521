#pragma once
// The bridge to the phone's advertising, attribution and device services, and to the host
// application's activity. The far side belongs to the platform: this side names the calls and
// keeps the state the game reads. Libraries below tell it what happened through events (the
// days since the registration, the RTA risk level); see ListenToGameEvents.
// Its reward rules turn the eCPM of a watched video into an amount; the pacing, the secondary
// network's quota and the per-user eCPM statistics live here too.
// May use: net, analytics, persistence, ui, economy/props, the framework, engine/core and
// platform/api.

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/json/Record.h"
#include "game/framework/utils/DateTime.h"
#include "game/net/NetText.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/net/protocol/WebRet.h"

namespace platform {
class AdNetwork;
}
class configJson;

class CZelmor {
public:
    CZelmor();
    virtual ~CZelmor();

    // --- Records of the ad platform -----------------------------------------------------------
    // One ad impression.
    struct AdImpressionData {
        std::string adtype;
        std::string aggregatedId;
        std::string networkName;
        std::string instanceID;
        std::string ecpm;
    };
    // The transaction identity of one rewarded video.
    struct transID {
        std::string transId;
        std::string sign;
        std::string networkName;
        std::string token;
    };
    // The attribution service's answer.
    struct ReYunAttributionInfo {
        std::string result;
        std::string spreadname;
        std::string channel;
    };
    struct ReYunAttributionData {
        ReYunAttributionInfo info;
    };

    // --- State read by the game -------------------------------------------------------------
    float startAdsTime = 0.0f;
    bool adReady = false;
    // Channel name to attribution token; tokens are deployment settings, none are built in.
    std::map<std::string, std::string> ChannelDic;
    GlobalEnum::UserRiskLevel RiskLevel = GlobalEnum::UserRiskLevel::Normal;
    bool initAdjuestd = false;
    int rewardType = -1;
    float startAdsTime_Reward = 0.0f;
    engine::Action callback;
    bool hasLogFirstRewardShouldShow = false;
    int oguryEverydayCount = 7;
    // Storage permission: 0 not asked, 1 asked, 2 refused, 3 granted.
    int nStorageStep = 0;
    bool nativeIsShowed = false;
    // Set by InitSdk; the advertising platform of this host does nothing more with it.
    bool sdkStarted = false;
    // Carried for the platform layer; nothing in the game reads them.
    int m_CloseRewardNum = 0;
    GlobalEnum::AttributionType reYunAttribution = GlobalEnum::AttributionType::attribution_null;
    bool isAttributionInst = false;
    std::string intersPagePos;
    bool oguryShowInMain = true;
    bool oguryShowInPlay = true;
    int oguryStartPics = 1;
    int oguryDelayTime = 20;
    // The nine reward-count and eCPM milestone events and their attribution tokens (parallel;
    // tokens are deployment settings, none are built in).
    std::vector<std::string> m_RewardAndEcpmNames;
    std::vector<std::string> m_RewardAndEcpmValues;

    // The preference naming where the last video was asked for, and the texts stored in it.
    static inline const std::string PlayADBtnTypeKey = "PlayADBtnType";
    static inline const std::string PlayADBtnDirect = "direct ";
    static inline const std::string PlayADBtnReport = "report ";
    static inline const std::string PlayADBtnDailytask = "Dailytask";
    static inline const std::string PlayADBtnTask = "task";
    static inline const std::string PlayADBtnPop = "pop";
    static inline const std::string PlayADBtnColoring = "coloring";
    static std::string PlayADBtnType();
    static void SetPlayADBtnType(const std::string& source);

    // Reports next-day retention once per installation, when the login is one day after the
    // registration.
    void Day2Retention(int days);

    // Asks the host device for a short vibration; the device decides its length.
    static void startVibrator(long milliseconds);

    // --- Distribution and installed apps ----------------------------------------------------
    // The install's distribution channel; empty when the platform has none.
    virtual std::string GetChannelName() { return m_channel; }
    void SetChannel(const std::string& channel) { m_channel = channel; }
    void SetSubChannel(const std::string& subChannel) { m_subChannel = subChannel; }
    // 1 when the app is installed. Desktop and headless hosts answer for WeChat through the
    // authorisation window / script, so WeChat counts as installed unless the host says not.
    virtual int isWxInstall() { return m_wxInstalled ? 1 : 0; }
    virtual int isQqInstall() { return 0; }
    virtual int isDyInstall() { return 0; }
    void SetWxInstalled(bool installed) { m_wxInstalled = installed; }

    // --- Native ads, through the installed ad network (none ready without one) ---------------
    // The area is a band across the lower screen, over the mask of the panel that shows it.
    virtual void LoadNativeAD();
    virtual void ShowNativeAD();
    virtual void HideNative();
    virtual bool IsAvailableNative();
    int nativeLoads() const { return m_nativeLoads; }
    virtual void LoadNative(int width, int height) { (void)width, (void)height; }
    virtual void ShowNative(int x, int y, int index) { (void)x, (void)y, (void)index; }

    // --- Banner -------------------------------------------------------------------------------
    void OnShowBanner();
    void OnHideBanner();

    // Starts the advertising platform.
    virtual void InitSdk();

    // --- Host activity ----------------------------------------------------------------------
    void showAgreeDialog();
    // Starts the host's WeChat authorisation; its result comes back to gameRoot.weChatLogin.
    void WechatLogin() { CallHost("WechatLogin"); }

    // --- Attribution ------------------------------------------------------------------------
    void initAdjust(int iwhere);

    // --- Permissions ------------------------------------------------------------------------
    // The first request of an installation leaves the callback waiting for the platform's
    // permission dialog; later ones call it at once.
    void RequestPermissions(engine::Action cb);
    bool CheckStoragePermission(int ntype);
    // The application regained focus.
    void OnApplicationFocusBack();

    // --- Device queries ---------------------------------------------------------------------
    virtual std::string GetDeviceIdentifier() { return "headless-device"; }
    virtual std::string GetDeviceID() { return GetDeviceIdentifier(); }
    virtual std::string GetAndroidID() { return ""; }
    virtual std::string GetManufacturers() { return ""; }
    virtual std::string deepLink() { return ""; }
    int isIOSCanLogin() { return 0; }
    int isIOS14() { return 0; }
    int checkIDFAState() { return -10; }

    // --- Platform hooks without a result -------------------------------------------------------
    virtual void InitZelmorManager() {}
    virtual void OnInit() {}
    virtual void dologin(int type) { (void)type; }
    virtual void SetAdsButtonListener() {}
    virtual void GetClearanceRewardInfo() {}
    virtual void NoticePermission() {}
    virtual void LoadSplash() {}
    virtual void StartShare(const std::string& args) { (void)args; }
    virtual void StartWeb(const std::string& url, const std::string& args) {
        (void)url, (void)args;
    }
    virtual void changeWidgetBg(const std::string& theme) { (void)theme; }
    virtual void doAppSetting() {}
    virtual void SaveMedia(const std::string& objectName, const std::string& methodName,
                           const std::string& path) {
        (void)objectName, (void)methodName, (void)path;
    }
    virtual void requestIDFAUI() {}

    // --- Revenue and milestone reporting: the platform layer's; nothing is sent here ------------
    virtual void UserUploadEcpmOnReward() {}
    virtual void CanInitAdjustByEcpm(double ecpm) { (void)ecpm; }
    virtual void NewEcpmKBI_MN(double ecpm, GlobalEnum::ReYunEvent event) {
        (void)ecpm, (void)event;
    }
    virtual void NewEcpmKBI_LtvAndAdNum(double ecpm, GlobalEnum::ReYunEvent event) {
        (void)ecpm, (void)event;
    }
    virtual void NewEcpmKBI_LMN(double ecpm, GlobalEnum::ReYunEvent event) {
        (void)ecpm, (void)event;
    }
    virtual void UserUploadEcpm(const AdImpressionData& data) { (void)data; }
    virtual void CalculateUserLTV(const std::string& ecpm) { (void)ecpm; }
    virtual void SaveUserEcpmLastThree(const std::string& ecpm) { (void)ecpm; }
    virtual void LogAdjustIPU(int ipuNum) { (void)ipuNum; }
    // The user's risk state from ad clicks: 0, normal.
    virtual int OnSetUserStateByClick() { return 0; }
    // The average of the last three eCPM values; the platform keeps none here.
    virtual double GetEcpmLastThreeAverage() { return 0.0; }
    // True when the text parses as a double.
    static bool IsNumeric(std::string_view text);
    // The value's text in the debug log, with the bridge's prefix.
    static void Log(std::string_view value);

    // --- Rewarded videos and interstitials --------------------------------------------------
    // Request body of the eCPM reward confirmation, built when a video completes.
    NetParams obj;
    // The game asks for a rewarded video; the callback may be empty.
    void OnShowRewardVideo(GlobalEnum::AdsType type, engine::Action onShown);
    // The platform announces that a rewarded video of `type` starts; returns 1.
    int OnShowRewardVideo(GlobalEnum::AdsType type);
    static std::string GetAdShowPosition(GlobalEnum::AdsType type);
    // The position of a type given by its name ("Batter" included); "" for any other text.
    static std::string GetRewardPos(std::string_view typeName);
    // Inbound: the platform's advertising layer reports what happened to the video.
    void rewardFinish_Two(const std::string& stid, int nlog);
    // The older completion callback; it does nothing.
    void rewardFinish(int nlog);
    void rewardFailed(int fail);
    void OnCancelRewardVideo(int typereward);
    void rewardGiveup(int fail);
    void OnShowInterstitial(const std::string& _adType);
    // A rewarded video closed: true when the configuration wants an interstitial next, which
    // the platform layer shows.
    bool OnCloseRewardShowInters();
    // The platform has put the confirmation request into `obj`: send it.
    void ecpmDAta();
    void RedPacketByEcpm_V2(webRet wrj, std::any customParam);
    // The platform saved a picture to the gallery.
    void SaveMediaOK();

    // --- Reward amounts from the eCPM of the last video (PathConfig::rewardEcpmNum) -----------
    // Red-packet amount in hundredths of a yuan.
    int GetRedPacketByEcpm_V2();
    // Gold with the progressive deduction of the first tier table.
    int GetRedPacketByEcpm_New();
    // Net eCPM ratio rule. A tier text that is not a number throws std::invalid_argument.
    float GetRedPacketByEcpm();

    // --- Per-user eCPM statistics and attribution ---------------------------------------------
    void SetEcpmMoreTimes(double ecpm);
    void LogAdjustIPU_ECPMConfig(const std::string& ecpm);
    void LogAdjustIpuM_EcpmNTimesL(const std::string& ecpm);
    void LogAdjustIpuA_EcpmBTimesL(const std::string& ecpm);
    void UploadAttributionToServer();
    // The code for average `a`: c[0] below v[0], c[i] for v[i-1] <= a < v[i], c[n] above v[n-1];
    // "" for a equal to v[n-1] and when the lists do not cover the case.
    static std::string AttributionCodeFor(double a, const std::vector<double>& v,
                                          const std::vector<std::string>& c);
    // Waits for the attribution service's device id and sends it; start it on a host.
    engine::Routine GetUserUniqueID();
    // GetUserUniqueID started on the bridge's own host node.
    void StartGetUserUniqueID();

    // --- Pacing, quota and geometry ------------------------------------------------------------
    // At least 30 seconds since the last ad ended.
    bool IsShowInterstitial();
    // Asks for a video only when more than 30 seconds passed since the last one asked here.
    void ShowRewardVideoByCdnPassLevel(GlobalEnum::AdsType packetType);
    int GetTodayOguryRemainCount();
    void OnOguryAdsLoaded();
    int pixel2Dp(int p);
    engine::Vector2 AdsPositionInMainUI();
    engine::Vector2 AdsPositionInPlay();
    // The network that plays the videos; none until the host installs one.
    void SetAdNetwork(platform::AdNetwork* network) { m_adNetwork = network; }
    platform::AdNetwork* adNetwork() const { return m_adNetwork; }

    // The current World's bridge, made on first use.
    static CZelmor& Instance();
    static void Install(std::unique_ptr<CZelmor> service);
    // From now on in this World the lower libraries' news reach Instance() when raised: the
    // days since the registration (Day2Retention) and the RTA risk level (RiskLevel). The boot
    // calls it before the save store is made; a second call does nothing.
    static void ListenToGameEvents();

protected:
    // The server calls of the reward flow, one hook each so that a test can watch them.
    virtual void SendRedpacketByEcpm(float num);
    virtual void SendSceneReward(const std::string& sceneCode, const std::string& num);
    virtual void RepeatEcpmConfirmation();
    virtual void TakeConfirmedEcpmReward(const SetRedRewardV2& packet);
    virtual void SendAttributionCode(const std::string& code);
    virtual void SendAttributionDeviceId(const std::string& id);
    // Opens the prop panel of a video that pays props instead of money.
    virtual void OpenPropsReward(int propsNum);
    // The attribution service's device id; "" until it has one (never on this platform).
    virtual std::string AttributionDeviceId() { return ""; }
    // The milestone report of the IPU rules; what reaches the attribution service is the
    // platform layer's choice.
    virtual void ReportIpuMilestone(const std::string& rule, int threshold,
                                    const std::vector<double>& ecpms) {
        (void)rule, (void)threshold, (void)ecpms;
    }
    // The local calendar day.
    virtual DateTime Today() { return DateTime::Now().Date(); }
    // Engine seconds since the start, as the pacing keeps them.
    static float Now();
    // The remote configuration in use: the transport's copy, else the defaults.
    static const configJson& Config();

    // The retention event for the attribution service; there is none on this platform yet.
    virtual void ReportRetention() {}
    // Starts the attribution service with the channel's token; none on this platform yet.
    virtual void StartAttribution(const std::string& token) { (void)token; }
    // Desktop and headless hosts write to the data directory freely.
    virtual bool StorageGranted() { return true; }

    static void CallHost(const std::string& method);

private:
    // The eCPM of the last video: none when empty or not a number (logged red).
    static std::optional<float> RewardEcpm();
    // The same for the two tier-table rules, also none without a tier table or for an eCPM not
    // above 0.
    static std::optional<float> TieredRewardEcpm();
    // Splits the IPU rule text into integers; none (logged red) when it has fewer than `count`.
    static std::optional<std::vector<int>> IpuThresholds(const std::string& text, size_t count);
    void LogAdjustIpuList(const std::string& rule, const std::string& config, std::string& stored,
                          const std::string& ecpm);
    // The component that runs the bridge's routines, made on first use.
    engine::Component* RoutineHost();
    engine::Ref<engine::Component> m_host;

    std::string m_channel;
    std::string m_subChannel;
    bool m_wxInstalled = true;
    int m_nativeLoads = 0;
    platform::AdNetwork* m_adNetwork = nullptr;
};
GAME_RECORD(CZelmor::AdImpressionData, adtype, aggregatedId, networkName, instanceID, ecpm)
GAME_RECORD(CZelmor::transID, transId, sign, networkName, token)
GAME_RECORD(CZelmor::ReYunAttributionInfo, result, spreadname, channel)
GAME_RECORD(CZelmor::ReYunAttributionData, info)
