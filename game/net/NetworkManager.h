#pragma once
// The server API of the game: one operation per endpoint, each building its request, sending
// it through the transport (CWebRequest) as a routine hosted by this service, and applying the
// answer to the player data, the events and the tips.
// The server layer (this folder) may use net/protocol, persistence, catalogue, analytics,
// coloring (picture loads), the framework, engine/core and ui, and platform/api. What the
// player must be told leaves as NetTips events, never as panels.

#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/core/Singleton.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetText.h"
#include "game/net/protocol/NetProtocol.h"

class NetworkManager : public Singleton<NetworkManager> {
public:
    NetworkManager() = default;

    // Start-up answers received since the last login, and how many the login screen waits for.
    int loadOkNum = 0;
    int maxNum = 1;
    // Start-up answers really received since the last login. The login waits for all of them
    // even when `maxNum` is 1: the player's records and the catalogue must be in before play.
    int startUpAnswers = 0;
    static constexpr int kStartUpAnswers = 5;
    bool StartUpComplete() const { return startUpAnswers >= kStartUpAnswers; }
    bool LoginTimeOut = false;
    IndulgeStatus indulge;
    NetParams SetRedpacketByEcpmObj;
    int setRedpacketByEcpmTimes = 0;
    std::string rewardInstanceID;
    std::string realKey;
    NetParams SetSceneList;
    // The records text of the last withdrawal option list (read by the wallet's data).
    std::string withdrawDicText;

    // The current World's service: an installed stand-in, the scene service, or (while the
    // World shuts down, or before the engine runs) a detached one that sends nothing.
    static NetworkManager& Instance();
    // Replaces the World's service (a stand-in in tests); null removes the stand-in.
    static void Install(std::unique_ptr<NetworkManager> service);
    // From now on in this World the save store's news reach Instance() at the time they are
    // raised: a saved content record is uploaded (SetUserContentInfo), the 80th picture asks
    // for its reward (GetTimesAddEightieth) and the user record's cid sets `maxNum`. The boot
    // calls it before the store is made; a second call does nothing.
    static void ListenToSaveStore();

    // --- Login and user ---------------------------------------------------------------------
    void WxLogin(const std::string& code);
    void UpdateUserData();
    void GetUserInfo();
    void GetUserAccountInfo();
    void GetUserContentInfo();
    // Uploads one player content record ("content" + index = text).
    virtual void SetUserContentInfo(int contentIndex, const std::string& content);
    void GetIndulgeStatus();
    void BindToWeChat(const std::string& wxCode);
    void RetryWeixinLogin(const std::string& refreshUid);
    void RealNameVerification(const std::string& name, const std::string& card);
    void LoadAvatar(engine::ui::Image* image, const std::string& url);
    // Start the transport's picture and image loads on this service.
    void OnLoadAssetsJvg(const std::string& imageUrl, JvgBack onComplete);
    void OnLoadAssetsTexture(const std::string& imageUrl, TextureBack onComplete);

    // --- Rewards and scenes used by the start-up and the player data ------------------------
    void getSceneGetUserCurrentRatio();
    void SetCashWithdrawalStall(const std::string& id);
    virtual void GetTimesAddEightieth();
    void GetTimeEightieth();

    // --- Reward and scene API ------------------------------------------------------------------
    void SetNewSceneReward(const std::string& sceneCode, const std::string& currentQualifyNum);
    void GetScheduleRedNum(engine::Delegate<void(float)> callback);
    void GetPiggyBankCoin();
    // Repeats a failed eCPM reward confirmation with the stored form of that impression
    // (`SetRedpacketByEcpmObj`), at most three times a run; the answer goes out as
    // OnEcpmConfirmationAnswer to the reward bridge.
    void DelayAdNetVerifyEcpm();
    // A confirmed rewarded-video packet from the reward bridge. A packet for an impression
    // (transaction id of `SetRedpacketByEcpmObj`) already credited in this run is ignored.
    void RewardAdECPMValidBack(const SetRedRewardV2& packet);
    // A locally computed gold reward from the reward bridge.
    void SetRedpacketByEcpm_V2(float num);
    void ReshTaskNum();

    // --- Withdrawal options -------------------------------------------------------------------
    void GetWithdrawDic();
    // The withdrawal API: the withdrawal with the wallet's current option, the slider check's
    // answer, one withdrawal (device check first when the configuration asks), the withdraw-all
    // request, the device risk check, a page of the history and the notice list.
    void GetCaptchaValue();
    void CheckCaptchaValue(const std::string& value);
    void CreatWithdraw(const WithdrawRecords& option);
    void GoToCreatWithdrawAll();
    void WithdrawError(const WithdrawRecords& option);
    void GetWithdrawalsRecord(int page, int size);
    void GetWithdrawPlayList();

    // --- Reporting and strategy ---------------------------------------------------------------
    void GetSceneList();
    void OnGetMainData();
    void UploadAdData();
    void UploadUserRiskControl(const std::string& riskState, const std::string& channelName);
    void GetRiskLevel(engine::Action callback);
    void UploadUserAdid_2(const std::string& adid, const std::string& type);
    void UploadUserAttrCode(const std::string& code);
    void GetMob(NetParams postData, engine::Delegate<void(MobDNANetData)> callback);

    // Answer handlers.
    void OnWXLoginBack(webRet wrj, std::any customParam);
    void ReadUSerInfo(webRet wrj, std::any customParam);
    void ReadUserAccountInfo(webRet wrj, std::any customParam);
    void ReadUserContentInfo(webRet wrj, std::any customParam);
    void ReadIndulgeStatus(webRet wrj, std::any customParam);
    void BindWechatBack(webRet wrj, std::any customParam);
    void RetryWxLoginCallBack(webRet wrj, std::any customParam);
    void FcmCheckCallback(webRet wrj, std::any customParam);
    void SceneListCallBack(webRet wrj, std::any customParam);
    void ReadWithdrawDic(webRet wrj, std::any customParam);
    void ReadCurrentRatio(webRet wrj, std::any customParam);
    void ReadTimeEightieth(webRet wrj, std::any customParam);

private:
    void CountStartUpAnswer() {
        ++loadOkNum;
        ++startUpAnswers;
    }
    // False (after a log line) when this service cannot run requests: it is not on a node.
    bool CanSend(const std::string& what) const;
    void Post(NetParams form, const char* path, WebSaveQueBack callback, std::any param = {});
    void Get(NetParams query, const char* path, WebSaveQueBack callback, std::any param = {});
    // The four requests after a binding or a repeated login.
    void RefreshAfterBinding();
    void OnApplyResListBack(webRet wrj, std::any customParam);
    void OnExtensionBannerBack(webRet wrj, std::any customParam);
    void ReadSceneReward(const std::string& sceneCode, const webRet& wrj);
    void ReadScheduledGift(const webRet& wrj, const engine::Delegate<void(float)>& callback);

    std::string m_packageList;
    // Transaction ids of the eCPM rewards credited locally in this run.
    std::set<std::string> m_creditedTransIds;
};
