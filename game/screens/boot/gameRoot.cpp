#include "game/screens/boot/gameRoot.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/account/bind/BindWechat.h"
#include "game/account/tips/NetTipPanels.h"
#include "game/account/tips/SaveFailureTip.h"
#include "game/analytics/CAnalytics.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "game/coloring/scene/InputRoot.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/economy/CZelmor.h"
#include "game/economy/ZelmorRewardHooks.h"
#include "game/economy/props/RewardPanelHooks.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetText.h"
#include "game/net/NetworkManager.h"
#include "game/net/configJson.h"
#include "game/persistence/DB.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/PendingSaves.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "game/screens/boot/BootSeams.h"
#include "game/screens/boot/LoginPanel.h"
#include "game/screens/hud/RewardHud.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/screens/mine/Mine.h"
#include "game/ui/UIManager.h"
#include "platform/api/Platform.h"

namespace {

using Debug = GlobalEnum::DebugColor;

platform::Platform* Host() {
    return engine::Engine::Current().platform();
}

}  // namespace

gameRoot::~gameRoot() {
    if (m_queueAttached) {
        EventManager::OnQueueOpenOtherPanel().RemoveEventHandler(
            engine::Action::Bind<&gameRoot::OnQueueOpenOtherPanel>(this));
    }
    EventManager::OnAddEndPos().RemoveEventHandler(
        engine::Delegate<void(GlobalEnum::AppEndPos)>::Bind<&gameRoot::OnAddEndPos>(this));
    EventManager::OnCloseEndPos().RemoveEventHandler(
        engine::Action::Bind<&gameRoot::OnCloseEndPos>(this));
    EventManager::OnCloseEndPosByName().RemoveEventHandler(
        engine::Delegate<void(GlobalEnum::AppEndPos)>::Bind<&gameRoot::OnCloseEndPosByName>(this));
    EventManager::OnAdsPlaying().RemoveEventHandler(
        engine::Delegate<void(bool)>::Bind<&gameRoot::OnAdsPlaying>(this));
    EventManager::OnLogOut().RemoveEventHandler(engine::Action::Bind<&gameRoot::OnLogOut>(this));
    EventManager::OnBackToLogin().RemoveEventHandler(
        engine::Action::Bind<&gameRoot::OnBackToLogin>(this));
}

void gameRoot::OnLogOut() {
    SaveData();
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&gameRoot::SaveData>(this));
    }
}

void gameRoot::OnBackToLogin() {
    UIManager::Instance()->OpenPanel<LoginPanel>();
}

float gameRoot::FieldOfViewFor(float aspect) {
    const float t = std::clamp((0.75f - aspect) / (0.75f - 0.45f), 0.0f, 1.0f);
    return 44.0f + t * (60.0f - 44.0f);
}

void gameRoot::Awake() {
    if (platform::Platform* host = Host()) {
        mem = host->device().systemMemoryMB();
        host->device().SetTargetFrameRate(60);
    }
    // The services above the save store and the server layer hear of their news from here on,
    // before the store is made and the first request is sent.
    NetworkManager::ListenToSaveStore();
    CAnalytics::ListenToSaveStore();
    CZelmor::ListenToGameEvents();
    AttachZelmorRewardHooks();
    AttachRewardPanelHooks();
    AttachRedPacketHooks();
    AttachMinePanelHooks();
    AttachRewardHudHooks();
    AttachNetTipPanels();
    AttachSaveFailureTip();
    CAnalytics::Instance().InitAnalytic();
    CZelmor::Instance();
    // Made with the bridge: the local save store and the language folder.
    DB::Create();
    globalData::lang() = "zh";
}

void gameRoot::Start() {
    LoadCdnConfig();
    setCamera();
    if (inputRoot) {
        inputRoot->InitInputRoot();
    }
    OnPanelQueueEnqueue();
    // Kept for the whole run: the root lives as long as the main scene.
    EventManager::OnAddEndPos().AddEventHandler(
        engine::Delegate<void(GlobalEnum::AppEndPos)>::Bind<&gameRoot::OnAddEndPos>(this));
    EventManager::OnCloseEndPos().AddEventHandler(
        engine::Action::Bind<&gameRoot::OnCloseEndPos>(this));
    EventManager::OnCloseEndPosByName().AddEventHandler(
        engine::Delegate<void(GlobalEnum::AppEndPos)>::Bind<&gameRoot::OnCloseEndPosByName>(this));
    EventManager::OnAdsPlaying().AddEventHandler(
        engine::Delegate<void(bool)>::Bind<&gameRoot::OnAdsPlaying>(this));
    EventManager::OnLogOut().AddEventHandler(engine::Action::Bind<&gameRoot::OnLogOut>(this));
    EventManager::OnBackToLogin().AddEventHandler(
        engine::Action::Bind<&gameRoot::OnBackToLogin>(this));
    EventManager::OnQueueOpenOtherPanel().AddEventHandler(
        engine::Action::Bind<&gameRoot::OnQueueOpenOtherPanel>(this));
    m_queueAttached = true;

    const bool hasC = std::find_if(grouping.begin(), grouping.end(), [](const char* g) {
                          return std::string(g) == "C";
                      }) != grouping.end();
    if (hasC) {
        Tools::Debug(Debug::Normal, std::string("IsShowAB==") + "C");
    } else {
        Tools::Debug(Debug::Normal, std::string("默认分组：") + "C" + "=请检查当前分组情况");
    }
    StoreBackend::Prefs().SetString("IsShowAB", "C");
    const std::string ab = StoreBackend::Prefs().GetString("IsShowAB");
    if (Finger) {
        Finger->SetActive(ab == "B" || ab == "C");
    }
}

void gameRoot::Update() {
    DeliverHostMessages();
}

// The host's messages arrive between frames; they are handled here, on the main thread.
void gameRoot::DeliverHostMessages() {
    platform::Platform* host = Host();
    if (!host) {
        return;
    }
    for (const platform::HostMessage& message : host->host().TakeMessages()) {
        if (message.receiver == "gameRoot" && message.method == "weChatLogin") {
            weChatLogin(message.argument);
        }
    }
}

void gameRoot::setCamera() {
    if (!mainCamera) {
        return;
    }
    float aspect = 0.5625f;
    if (platform::Platform* host = Host()) {
        const int h = host->device().screenHeight();
        if (h > 0) {
            aspect = static_cast<float>(host->device().screenWidth()) / static_cast<float>(h);
        }
    }
    mainCamera->fieldOfView = FieldOfViewFor(aspect);
    mainCamera->node()->SetLocalPosition({0, -1.6f, -28});
}

void gameRoot::LoadCdnConfig() {
    configJson::lan_sys() = globalData::lang() + "_" + globalData::ResForder();
    globalData::resUrl() = globalData::resUrl() + configJson::lan_sys().substr(2);
    const std::string url = globalData::resUrl() + "/game.json?t=";
    Tools::Debug(Debug::Normal, "LoadCdnConfig====" + url);
    CWebRequest* web = CWebRequest::Instance();
    if (!web) {
        return;
    }
    StartCoroutine(
        web->HttpCdnConfigGet(url, engine::Action::Bind<&gameRoot::HttpCdnConfigCallBack>(this)));
}

void gameRoot::HttpCdnConfigCallBack() {
    DB::Create().initDB();
    CWebRequest* web = CWebRequest::Instance();
    if (!web) {
        return;
    }
    if (!web->Config) {
        web->Config.emplace();
    }
    configJson& config = *web->Config;
    if (config.apk_channel.is_object() && !config.apk_channel.empty()) {
        const std::string channel = CZelmor::Instance().GetChannelName();
        CAnalytics::Instance().WriteSingleAttrib("channel2", channel);
        config.ApplyChannel(channel);
    }
    for (const std::string& c : config.freeChannel) {
        freeChannel.push_back(c);
    }
    for (double v : config.ecpmComparedValues) {
        ecpmConmparedValues.push_back(v);
    }
    for (const std::string& c : config.attributionCode) {
        attributionCodes.push_back(c);
    }
    m_configReady = true;
    ShowMainUI();
}

void gameRoot::ShowMainUI() {
    CAnalytics::Instance().SendUserDay();
    if (UserData* user = UserData::Instance(); user && user->isDyInstall != 0) {
        CAnalytics::Instance().WriteSingleAttrib("douyin_install", 0);
        user->Set(&UserData::isDyInstall, 0);
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<LoginPanel>();
    }
    CZelmor::Instance().LoadNativeAD();
}

void gameRoot::StartEvent() {
    CAnalytics& analytics = CAnalytics::Instance();
    if (!OnlyOnce::get(GlobalEnum::OnlyOnceKey::firstStartApp)) {
        analytics.OnFirstOpen();
        analytics.OnNetwork(CZelmor::Instance().GetChannelName());
        analytics.WriteUser();
        OnlyOnce::set(GlobalEnum::OnlyOnceKey::firstStartApp);
    }
    analytics.WriteUser();
    analytics.LastLogin();
}

void gameRoot::SaveData() {
    // Saves that met a full disk go first: the app may not come back from the background.
    PendingSaves::Current().Retry();
    SaveOpenPicture();
    PlayerDataMgr& players = PlayerDataMgr::Instance();
    if (players.m_UserInfoRecords.userID().empty()) {
        return;
    }
    const NetworkManager& net = NetworkManager::Instance();
    UserData* user = UserData::Instance();
    // Until every start-up answer is in, the player's records may still be the fresh defaults;
    // saving them would overwrite the progress kept on the server (a returning player's
    // `maxNum` is 1, so the count alone passes after the first answer).
    if (net.loadOkNum >= net.maxNum && net.StartUpComplete() && user && user->cid > 1) {
        user->SaveToStore();
        players.SaveUserConentOne();
        players.SaveUserConentTwo();
        players.SaveUserConentThree();
    }
}

void gameRoot::SaveOpenPicture() {
    // Each painted block is recorded in the catalogue's saved state at once, but the list is
    // written only when the scene is cleared; a process that dies with the picture open would
    // lose the painting. Only with a picture open: before the catalogue is built, writing it
    // would overwrite the saved list with an empty one.
    if (!PaintRootPort::IsInstalled() || PaintRootPort::Current().CurrentItem() == nullptr) {
        return;
    }
    UiMainDataMgr::Instance().SaveMainData();
}

void gameRoot::weChatLogin(const std::string& msg) {
    const std::size_t split = msg.find(';');
    // The code is a secret: only its redacted form reaches the log.
    const std::string shown =
        split == std::string::npos
            ? NetText::Redact(msg)
            : msg.substr(0, split + 1) + NetText::Redact(msg.substr(split + 1));
    Tools::Debug(Debug::Green, "***微信登录：登录微信回调,返回的Code:" + shown);
    if (msg.empty() || split == std::string::npos ||
        msg.find(';', split + 1) != std::string::npos) {
        return;
    }
    const std::string status = msg.substr(0, split);
    const std::string code = msg.substr(split + 1);
    // A binding panel waiting for its authorisation takes the answer; it is not a login.
    if (TakeWechatBindResult(status, code)) {
        return;
    }
    LoginPanel* login =
        UIManager::Instance() ? UIManager::Instance()->GetPanel<LoginPanel>() : nullptr;
    if (status == "0") {
        PathConfig::code() = code;
        if (login) {
            login->WXLoginCallBack(code);
        }
    } else if (status == "-1" || status == "-2" || status == "-3") {
        if (login) {
            login->WXLoginCallBack(status);
        }
    }
}

void gameRoot::OnAddEndPos(GlobalEnum::AppEndPos pos) {
    const std::string name = AppEndPosText(pos);
    if (std::find(m_EndPosList.begin(), m_EndPosList.end(), name) == m_EndPosList.end()) {
        m_EndPosList.push_back(name);
        m_EndPosValues.push_back(pos);
    }
}

void gameRoot::OnCloseEndPos() {
    if (!m_EndPosList.empty()) {
        m_EndPosList.pop_back();
        m_EndPosValues.pop_back();
    }
}

void gameRoot::OnCloseEndPosByName(GlobalEnum::AppEndPos pos) {
    const auto it = std::find(m_EndPosList.begin(), m_EndPosList.end(), AppEndPosText(pos));
    if (it != m_EndPosList.end()) {
        m_EndPosValues.erase(m_EndPosValues.begin() + (it - m_EndPosList.begin()));
        m_EndPosList.erase(it);
    }
}

void gameRoot::OnAdsPlaying(bool obj) {
    if (!m_Pause) {
        m_IsAdsPlaying = obj;
    }
}

void gameRoot::Continue() {
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
}

void gameRoot::OnQueueOpenOtherPanel() {
    if (m_OtherPanelQueue.empty()) {
        EventManager::OnQueueOpenOtherPanel().RemoveEventHandler(
            engine::Action::Bind<&gameRoot::OnQueueOpenOtherPanel>(this));
        m_queueAttached = false;
        return;
    }
    engine::Action step = m_OtherPanelQueue.front();
    m_OtherPanelQueue.pop_front();
    step();
}

void gameRoot::RealNameStep() {
    // The check stays the queue's next step until it passes: whatever raises the queue
    // meanwhile (the reward HUD opening again) meets the form, never the steps after it.
    m_OtherPanelQueue.push_front(engine::Action::Bind<&gameRoot::RealNameStep>(this));
    if (m_realNameShown) {
        return;  // the form or the exit notice is up already
    }
    m_realNameShown = true;
    // The form takes the gate's place rather than opening over it, so that it carries the mask.
    BootSeams::Current().CloseCertificationGate();
    BootSeams::Current().OpenCertification(
        GlobalEnum::AuditVerificationType::RealName,
        engine::Action::Bind<&gameRoot::RealNamePassed>(this),
        engine::Action::Bind<&gameRoot::RealNameCancelled>(this));
}

void gameRoot::RealNamePassed() {
    m_realNameShown = false;
    const engine::Action step = engine::Action::Bind<&gameRoot::RealNameStep>(this);
    if (!m_OtherPanelQueue.empty() && m_OtherPanelQueue.front() == step) {
        m_OtherPanelQueue.pop_front();
    }
    Continue();
}

void gameRoot::RealNameCancelled() {
    m_realNameShown = false;
    BootSeams::Current().OpenCertificationGate(engine::Action::Bind<&gameRoot::Continue>(this));
}

void gameRoot::OnPanelQueueEnqueue() {
    const engine::Action next = engine::Action::Bind<&gameRoot::Continue>(this);
    m_OtherPanelQueue.clear();
    // 1: blocked users see their notice and nothing else.
    m_OtherPanelQueue.push_back(engine::Action::Keyed(this, [next] {
        if (PathConfig::IsBlackListUser() ||
            PlayerDataMgr::Instance().m_UserGameContentTwo.userState == -1) {
            EventManager::OnShowBlackUserPanel().BroadCastEvent();
            return;
        }
        next();
    }));
    // 2: real-name certification.
    m_OtherPanelQueue.push_back(engine::Action::Bind<&gameRoot::RealNameStep>(this));
    // 3: the configuration is there by now.
    m_OtherPanelQueue.push_back(next);
    // 4: a player who has not seen the guide stops here once.
    m_OtherPanelQueue.push_back(engine::Action::Keyed(this, [next] {
        PlayerDataMgr& players = PlayerDataMgr::Instance();
        if (players.IsGuide()) {
            next();
            return;
        }
        players.OnChangeIsGuide();
    }));
    // 5: piggy bank.
    m_OtherPanelQueue.push_back(engine::Action::Keyed(this, [next] {
        PlayerDataMgr& players = PlayerDataMgr::Instance();
        const UserData* user = UserData::Instance();
        if (players.hasFristShowAdFree() && user && user->loginnum > 1 &&
            players.m_UserAccountInfoData.userYestodayPiggyNum() > 0) {
            BootSeams::Current().OpenPiggyBank(next);
            return;
        }
        next();
    }));
    // 6: daily sign-in.
    m_OtherPanelQueue.push_back(engine::Action::Keyed(this, [next] {
        PlayerDataMgr& players = PlayerDataMgr::Instance();
        const UserData* user = UserData::Instance();
        if (players.hasFristShowAdFree() && user && user->loginnum >= 2 &&
            !players.isTodayCheck()) {
            BootSeams::Current().OpenDaily(next);
            return;
        }
        next();
    }));
    // 7: the automatic-colouring gift, once a day.
    m_OtherPanelQueue.push_back(engine::Action::Keyed(this, [next] {
        if (PlayerDataMgr::Instance().TodaySendAutoPop()) {
            next();
            return;
        }
        BootSeams::Current().OpenGetProps(4, engine::Action::Keyed(&BootSeams::Current(), [next] {
                                              PlayerDataMgr::Instance().OnTodaySendAutoPop();
                                              next();
                                          }));
    }));
}

void gameRoot::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        CZelmor::Instance().OnApplicationFocusBack();
        EventManager::OnDownloadAppFinish().BroadCastEvent();
        return;
    }
    if (PaintRootPort::IsInstalled()) {
        PaintRootPort::Current().SaveCamera();
    }
    SaveData();
}

void gameRoot::OnApplicationPause(bool paused) {
    m_Pause = paused;
    if (paused) {
        // The timers stand still in the background: this is the last chance for waiting saves.
        PendingSaves::Current().Retry();
        if (!m_EndPosList.empty()) {
            CAnalytics::Instance().OnAppEnd(static_cast<int>(m_EndPosValues.back()));
        }
        return;
    }
    if (UiMainPanel::Opened()) {
        m_IsAdsPlaying = false;
    }
}

void gameRoot::OnApplicationQuit() {
    SaveData();
}
