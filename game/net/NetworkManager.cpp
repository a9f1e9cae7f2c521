/*
 * Takes a player from login to loaded records, and also handles account binding, the real-name
 * check and picture loads. An operation builds its parameters and starts a transport coroutine on
 * this service; the answer arrives later in a handler that checks the code, parses the records and
 * applies them to the player data. A login zeroes the start-up counters, and the handlers of user
 * info, account and content add to them only after their records are in. Saved content travels the
 * other way, from a save-store event through the current service to an upload.
 */
#include "game/net/NetworkManager.h"

#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/coloring/PictureLoader.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"

namespace {

using Color = GlobalEnum::DebugColor;

struct NetworkSlots {
    std::unique_ptr<NetworkManager> installed;
    std::unique_ptr<NetworkManager> detached;
    bool listening = false;
};

NetworkSlots& Slots() {
    return engine::World::Current().Service<NetworkSlots>();
}

// The save store's events, each handed to the service of the moment.
void UploadSavedContent(int contentIndex, const std::string& content) {
    NetworkManager::Instance().SetUserContentInfo(contentIndex, content);
}

void AskEightiethReward() {
    NetworkManager::Instance().GetTimesAddEightieth();
}

// A player past the first login (cid other than 2) waits for all five start-up answers.
void TakeUserCid(std::int64_t cid) {
    NetworkManager::Instance().maxNum = cid == 2 ? 1 : 5;
}

std::string EnvelopeText(const webRet& wrj) {
    return RecordToText(wrj);
}

// The form as JSON for the login trace, with the authorisation code and ticket redacted.
std::string RedactedForm(const NetParams& form) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : form.pairs()) {
        json[key] = key == "code" || key == "uid" ? NetText::Redact(value) : value;
    }
    return json.dump();
}

// Turns a parse that throws into a red log line and false. The parse finishes before the
// assignment, so `out` keeps its earlier value on failure. Callers get the ServerReading() options
// unless they pass their own, as ReadUSerInfo does to be strict.
template <typename T>
bool ReadRecords(const webRet& wrj, T& out, const RecordReadOptions& options = ServerReading()) {
    try {
        out = RecordFromJson<T>(wrj.records, options);
        return true;
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string("answer records do not read: ") + e.what());
        return false;
    }
}

}  // namespace

// An installed service wins over the scene's singleton, and the detached one is the last resort.
// It is made on first need and then kept, so repeated calls return the same object instead of a
// new one with zeroed counters.
NetworkManager& NetworkManager::Instance() {
    NetworkSlots& slots = Slots();
    if (slots.installed) {
        return *slots.installed;
    }
    if (NetworkManager* service = Singleton<NetworkManager>::Instance()) {
        return *service;
    }
    if (!slots.detached) {
        slots.detached = std::make_unique<NetworkManager>();
    }
    return *slots.detached;
}

// The assignment destroys the previously installed service, so a reference obtained from
// Instance() must not be kept across this call.
void NetworkManager::Install(std::unique_ptr<NetworkManager> service) {
    Slots().installed = std::move(service);
}

void NetworkManager::ListenToSaveStore() {
    NetworkSlots& slots = Slots();
    // The flag is per World and set before the handlers are added. Without it a second call could
    // bind them again and have one saved record uploaded twice.
    if (slots.listening) {
        return;
    }
    slots.listening = true;
    EventManager::OnContentRecordSaved().AddEventHandler(
        engine::Delegate<void(int, const std::string&)>::Bind<&UploadSavedContent>());
    EventManager::OnEightiethPictureFinished().AddEventHandler(
        engine::Action::Bind<&AskEightiethReward>());
    EventManager::OnUserCidKnown().AddEventHandler(
        engine::Delegate<void(std::int64_t)>::Bind<&TakeUserCid>());
}

// Both conditions matter: the coroutine is hosted by this service's node, and callers dereference
// CWebRequest::Instance() right after a true result. Code that calls the transport directly must
// ask here first.
bool NetworkManager::CanSend(const std::string& what) const {
    if (node() == nullptr || CWebRequest::Instance() == nullptr) {
        Tools::Debug(Color::Red, "server API not available: " + what);
        return false;
    }
    return true;
}

// When CanSend refuses, the form, the callback and `param` are dropped and the callback is not
// run. A caller that owes somebody an answer must check CanSend itself, as GetRiskLevel does.
void NetworkManager::Post(NetParams form, const char* path, WebSaveQueBack callback,
                          std::any param) {
    if (!CanSend(std::string(path) + " not sent")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->PostQueue(std::move(form), path, std::move(callback),
                                                      std::move(param)));
}

void NetworkManager::Get(NetParams query, const char* path, WebSaveQueBack callback,
                         std::any param) {
    if (!CanSend(std::string(path) + " not sent")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->GetQueue(std::move(query), path, std::move(callback),
                                                     std::move(param)));
}

void NetworkManager::WxLogin(const std::string& code) {
    NetParams form{{"code", code}, {"examine", "false"}, {"androidId", "0"}};
    Tools::Debug(Color::Green, "***微信登录：点击了登录微信");
    // Traced before Post, because the form is moved away there.
    Tools::Debug(Color::Green, std::string("***微信登录：请求后端接口:") + NetUrl::wxLoginUrl +
                                   "，传入的参数：" + RedactedForm(form));
    Post(std::move(form), NetUrl::wxLoginUrl,
         WebSaveQueBack::Bind<&NetworkManager::OnWXLoginBack>(this));
}

// A good answer only starts the loading of the records; the login is complete once the start-up
// answers have been counted. The three codes listed below are reported to analytics with the same
// text the player sees.
void NetworkManager::OnWXLoginBack(webRet wrj, std::any) {
    Tools::Debug(Color::Normal, "login answer code " + std::to_string(wrj.code));
    if (wrj.ok()) {
        MD::login_complete(1);
        UpdateUserData();
        return;
    }
    MD::login_complete(0);
    std::string message;
    switch (wrj.code) {
        case WebCode::WeChatBoundToOtherDevice:
            message = "当前微信已绑定过其他设备，请重新尝试~";
            break;
        case WebCode::WeChatLoginFailed:
            message = "微信登录，请重新尝试~";
            break;
        case WebCode::DeviceBoundToOtherWeChat:
            message = "当前设备已绑定过其他微信，请重新尝试~";
            break;
        default:
            break;
    }
    if (!message.empty()) {
        CAnalytics::Instance().OnLoginFail(message);
    }
    NetTips::ShowTextTip(message);
}

// The counters are zeroed before the first request goes out, so no answer to these requests can be
// wiped by the reset. Five of the requests count towards StartUpComplete: user info, account,
// content, withdrawal options and the main data, which counts only after its second list. The
// indulge status, the scene list and the ratio do not hold up the login.
void NetworkManager::UpdateUserData() {
    loadOkNum = 0;
    startUpAnswers = 0;
    PlayerDataMgr::Instance().OnInitData();
    GetUserInfo();
    GetUserAccountInfo();
    GetUserContentInfo();
    GetWithdrawDic();
    OnGetMainData();
    CAnalytics::Instance().OnLoginSucceed();
    GetIndulgeStatus();
    GetSceneList();
    getSceneGetUserCurrentRatio();
}

void NetworkManager::GetUserInfo() {
    Get({}, NetUrl::userInfoUrl, WebSaveQueBack::Bind<&NetworkManager::ReadUSerInfo>(this));
}

void NetworkManager::ReadUSerInfo(webRet wrj, std::any) {
    Tools::Debug(Color::Green, "***微信登录：调用获取用户基础信息返回:" + EnvelopeText(wrj));
    if (!wrj.ok()) {
        return;
    }
    // Read strictly: a malformed user info record is ignored without counting, since the open id
    // it carries becomes the player's identity.
    UserInfoRecords info;
    if (!ReadRecords(wrj, info, RecordReadOptions{})) {
        return;
    }
    // UserData may be absent here; the preferences copy of the open id is written either way.
    if (UserData* user = UserData::Instance()) {
        user->Set(&UserData::userOpenID, info.openId);
    }
    StoreBackend::Prefs().SetString("useropenid", info.openId);
    PlayerDataMgr::Instance().m_UserInfoRecords.OnChangeUserInfoRecords(info);
    CountStartUpAnswer();
}

void NetworkManager::GetUserAccountInfo() {
    Get({}, NetUrl::userAccountInfoUrl,
        WebSaveQueBack::Bind<&NetworkManager::ReadUserAccountInfo>(this));
}

void NetworkManager::ReadUserAccountInfo(webRet wrj, std::any) {
    Tools::Debug(Color::Green, "***微信登录：调用获取用户账户信息返回:" + EnvelopeText(wrj));
    if (!wrj.ok()) {
        return;
    }
    UserAccountInfo account;
    if (!ReadRecords(wrj, account)) {
        return;
    }
    // The account is stored first, because the events below carry no amounts and listeners have to
    // read them from the player data. The answer is also counted before the broadcasts, so a
    // listener that asks StartUpComplete sees it included.
    PlayerDataMgr::Instance().m_UserAccountInfoData.OnChangeUserAccount(account);
    CAnalytics::Instance().UserAmountNum();
    CAnalytics::Instance().UserTotalWithdrawNum(account.cashWithdraw);
    CountStartUpAnswer();
    EventManager::OnPiggyBankRefresh().BroadCastEvent(true);
    EventManager::OnUserAccountInfoRefresh().BroadCastEvent();
    EventManager::OnRefreshWithdrawDic().BroadCastEvent();
    EventManager::OnRefreshAmouont().BroadCastEvent();
    EventManager::OnShowWithdrawTips().BroadCastEvent();
}

void NetworkManager::GetUserContentInfo() {
    Get({}, NetUrl::userContentUrl,
        WebSaveQueBack::Bind<&NetworkManager::ReadUserContentInfo>(this));
}

void NetworkManager::ReadUserContentInfo(webRet wrj, std::any) {
    Tools::Debug(Color::Green,
                 "***微信登录：调用获取用户补充信息，成就等.....返回:" + EnvelopeText(wrj));
    if (!wrj.ok()) {
        return;
    }
    UserContentInfoRecords contents;
    if (!ReadRecords(wrj, contents)) {
        return;
    }
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // One empty record out of the three selects the new-player branch, even when the other two
    // hold text.
    if (contents.content1.empty() || contents.content2.empty() || contents.content3.empty()) {
        if (UserData* user = UserData::Instance()) {
            user->Set(&UserData::cid, 1);
        }
        data.m_UserGameContentTwo.cid = 1;
        // Taken once, so both records carry the same day even if midnight passes between the two
        // assignments.
        const std::string today = Tools::getDateName(Tools::GetServerDate());
        data.m_UserGameContentTwo.userLastLoginDay = today;
        data.m_UserGameContentThree.userLastLoginDay = today;
        // A saved content record is uploaded once ListenToSaveStore has run, so the fields above
        // must be set before these saves.
        data.SaveUserConentTwo();
        data.SaveUserConentThree();
        Tools::Debug(Color::Red, "创建新用户");
    } else {
        // A record that does not parse keeps its defaults and the answer does not count: a login
        // completed on it would upload the defaults over the server's copy. The others still load.
        bool allRead = true;
        const auto load = [&allRead](const char* name, auto&& loadOne) {
            try {
                loadOne();
            } catch (const std::exception& e) {
                allRead = false;
                Tools::Debug(Color::Red, std::string(name) + " does not read: " + e.what());
            }
        };
        load("content1", [&] { data.OnInitContentOne(contents.content1); });
        load("content2", [&] { data.OnInitContentTwo(contents.content2); });
        load("content3", [&] { data.OnInitContentThree(contents.content3); });
        // One unreadable record ends the handler here, which leaves the five counted requests of a
        // login at four answers at most and StartUpComplete false.
        if (!allRead) {
            return;
        }
    }
    CountStartUpAnswer();
}

// Post would check again; the check here lets the log name the record, for example "content2 not
// uploaded", instead of only the path. The empty callback means that the upload's answer is not
// looked at by this class.
void NetworkManager::SetUserContentInfo(int contentIndex, const std::string& content) {
    if (!CanSend("content" + std::to_string(contentIndex) + " not uploaded")) {
        return;
    }
    Post({{"content" + std::to_string(contentIndex), content}}, NetUrl::userContentUpdateUrl, {});
}

void NetworkManager::GetIndulgeStatus() {
    Get({}, NetUrl::getIndulgeStatus,
        WebSaveQueBack::Bind<&NetworkManager::ReadIndulgeStatus>(this));
}

void NetworkManager::ReadIndulgeStatus(webRet wrj, std::any) {
    Tools::Debug(Color::Green, "***微信登录：是否开启防沉迷:" + EnvelopeText(wrj));
    if (!wrj.ok()) {
        return;
    }
    // Read into a local first, so a malformed answer leaves both `indulge` and the copy in the
    // second content record as they were.
    IndulgeStatus status;
    if (ReadRecords(wrj, status)) {
        indulge = status;
        PlayerDataMgr::Instance().m_UserGameContentTwo.status = status.status;
    }
}

void NetworkManager::BindToWeChat(const std::string& wxCode) {
    Post({{"code", wxCode}}, NetUrl::bindWeChat,
         WebSaveQueBack::Bind<&NetworkManager::BindWechatBack>(this));
}

// The counters are deliberately left alone by this path: after a completed login the four answers
// take startUpAnswers from 5 up to 9, and StartUpComplete stays true because it compares with >=.
// The tip appears once the requests are started, not when their answers are in.
void NetworkManager::RefreshAfterBinding() {
    GetUserInfo();
    GetUserAccountInfo();
    GetUserContentInfo();
    GetWithdrawDic();
    NetTips::ShowTextTip("登录成功");
}

void NetworkManager::BindWechatBack(webRet wrj, std::any) {
    if (!wrj.ok()) {
        NetTips::ShowCommonTip(wrj.msg, 1);
        return;
    }
    WXCallBack answer;
    ReadRecords(wrj, answer);
    // A non-empty refreshUid means the binding needs one more login post, of type "refresh". Its
    // good answer then leads to the same RefreshAfterBinding.
    if (!answer.refreshUid.empty()) {
        RetryWeixinLogin(answer.refreshUid);
        return;
    }
    RefreshAfterBinding();
}

void NetworkManager::RetryWeixinLogin(const std::string& refreshUid) {
    Post({{"type", "refresh"}, {"uid", refreshUid}}, NetUrl::wxLoginUrl,
         WebSaveQueBack::Bind<&NetworkManager::RetryWxLoginCallBack>(this));
}

void NetworkManager::RetryWxLoginCallBack(webRet wrj, std::any) {
    if (!wrj.ok()) {
        NetTips::ShowCommonTip(wrj.msg, 1);
        return;
    }
    RefreshAfterBinding();
}

void NetworkManager::RealNameVerification(const std::string& name, const std::string& card) {
    RealNameRequest request;
    request.packageName = GlobalConfig::PackageName();
    request.name = name;
    request.cardNo = card;
    request.shushuDistinctId = "";
    // The hash covers the key, package name, name, card and distinct id, joined in this order
    // without separators. The fields must hold their final values before this line, and a changed
    // order changes the signature.
    request.sign = Tools::CommonMD5(GlobalConfig::RealNameAppKey() + request.packageName + name +
                                    card + request.shushuDistinctId);
    if (!CanSend("real-name check not sent")) {
        return;
    }
    // Goes to the transport directly, since the body is the record as JSON text and the address
    // comes from the configuration, while Post takes form pairs and a path.
    StartCoroutine(CWebRequest::Instance()->POSTAuthentication(
        RecordToText(request), GlobalConfig::RealNameUrl(),
        WebSaveQueBack::Bind<&NetworkManager::FcmCheckCallback>(this), "POST"));
}

void NetworkManager::FcmCheckCallback(webRet wrj, std::any) {
    if (!wrj.ok()) {
        NetTips::ShowTextTip(wrj.msg);
        MD::fcm_smrz_cancel();
        return;
    }
    StoreBackend::Prefs().SetInt("CertificationStatus", 1);
    IdentityInfo info;
    // A good envelope alone does not announce the verification: the record must read and `valid`
    // must be 1, otherwise the server's message is shown.
    if (ReadRecords(wrj, info) && info.valid == 1) {
        EventManager::OnRealNameVerification().BroadCastEvent(info);
        MD::fcm_smrz_submit();
    } else {
        NetTips::ShowTextTip(wrj.msg);
    }
}

void NetworkManager::LoadAvatar(engine::ui::Image* image, const std::string& url) {
    if (!CanSend("avatar not loaded")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->LoadAvatar(image, url));
}

// If the load cannot be started, onComplete is dropped without being called; the same holds for
// OnLoadAssetsTexture.
void NetworkManager::OnLoadAssetsJvg(const std::string& imageUrl, JvgBack onComplete) {
    if (!CanSend("picture not loaded")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->LoadAssetsJvg(imageUrl, std::move(onComplete)));
}

void NetworkManager::OnLoadAssetsTexture(const std::string& imageUrl, TextureBack onComplete) {
    if (!CanSend("image not loaded")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->LoadAssetsTexture(imageUrl, std::move(onComplete)));
}
