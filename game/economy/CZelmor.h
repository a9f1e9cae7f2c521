#pragma once
// The bridge to the phone's advertising, attribution and device services, and to the host
// application's activity. The far side belongs to the platform: this side names the calls and
// keeps the state the game reads. Libraries below tell it what happened through events (the
// days since the registration, the RTA risk level); see ListenToGameEvents.
// May use: net, persistence, the framework, engine/core and platform/api.

#include <any>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/net/NetText.h"
#include "game/net/protocol/WebRet.h"

namespace platform {
class AdNetwork;
}

class CZelmor {
public:
    virtual ~CZelmor() = default;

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

    // --- Native ads: this platform has no ad network yet, so none is ever ready -------------
    virtual void LoadNativeAD() { ++m_nativeLoads; }
    virtual void ShowNativeAD();
    virtual void HideNative() {}
    virtual bool IsAvailableNative() { return false; }
    int nativeLoads() const { return m_nativeLoads; }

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

    // --- Rewarded videos and interstitials --------------------------------------------------
    // Request body of the eCPM reward confirmation, built when a video completes.
    NetParams obj;
    // The game asks for a rewarded video; the callback may be empty.
    void OnShowRewardVideo(GlobalEnum::AdsType type, engine::Action callback);
    // The platform announces that a rewarded video of `type` starts; returns 1.
    int OnShowRewardVideo(GlobalEnum::AdsType type);
    static std::string GetAdShowPosition(GlobalEnum::AdsType type);
    // Inbound: the platform's advertising layer reports what happened to the video.
    void rewardFinish_Two(const std::string& stid, int nlog);
    void rewardFailed(int fail);
    void OnCancelRewardVideo(int typereward);
    void rewardGiveup(int fail);
    void OnShowInterstitial(const std::string& _adType);
    // The platform has put the confirmation request into `obj`: send it.
    void ecpmDAta();
    void RedPacketByEcpm_V2(webRet wrj, std::any customParam);
    // Revenue and attribution hooks of a confirmed rewarded video, and the user's risk state
    // from ad clicks (0: normal). The reward API reaches them through events; no-ops until the
    // platform's side is built.
    virtual void CanInitAdjustByEcpm(double ecpm) { (void)ecpm; }
    virtual void UserUploadEcpmOnReward() {}
    virtual void NewEcpmKBI_MN(double ecpm, GlobalEnum::ReYunEvent event) {
        (void)ecpm, (void)event;
    }
    virtual void NewEcpmKBI_LtvAndAdNum(double ecpm, GlobalEnum::ReYunEvent event) {
        (void)ecpm, (void)event;
    }
    virtual void NewEcpmKBI_LMN(double ecpm, GlobalEnum::ReYunEvent event) {
        (void)ecpm, (void)event;
    }
    virtual int OnSetUserStateByClick() { return 0; }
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
    // The retention event for the attribution service; there is none on this platform yet.
    virtual void ReportRetention() {}
    // Starts the attribution service with the channel's token; none on this platform yet.
    virtual void StartAttribution(const std::string& token) { (void)token; }
    // Desktop and headless hosts write to the data directory freely.
    virtual bool StorageGranted() { return true; }

    static void CallHost(const std::string& method);

private:
    std::string m_channel;
    std::string m_subChannel;
    bool m_wxInstalled = true;
    int m_nativeLoads = 0;
    platform::AdNetwork* m_adNetwork = nullptr;
};
