/*
 * Takes the player from a login layout to the main panel. OnOpen chooses the layout from the
 * stored user record; a login button, or a record that is already known, leads to the Loading
 * state, where LoadingRoutine polls the answer counters of NetworkManager. Once the answers are
 * in, two timers fill the rest of the bar and run FinishLogin; if they stay out too long, the
 * panel returns to a login layout. The host's WeChat answer comes separately, from gameRoot
 * through WXLoginCallBack. The timers are bound to this panel, so they have to be removed before
 * it goes away.
 */
#include "game/screens/boot/LoginPanel.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/analytics/CAnalytics.h"
#include "game/economy/CZelmor.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/screens/boot/BootSeams.h"
#include "game/screens/boot/gameRoot.h"
#include "game/screens/main/PanelButtons.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/ui/UIConst.h"
#include "game/ui/UIManager.h"
#include "platform/api/Platform.h"

namespace {

using State = GlobalEnum::LoginPanelState;
using Debug = GlobalEnum::DebugColor;

void OpenUrl(const std::string& url) {
    if (platform::Platform* host = engine::Engine::Current().platform()) {
        host->device().OpenURL(url);
    }
}

// The tick mark's active flag is itself the stored answer: there is no separate bool, and a
// missing node counts as not ticked.
bool Shown(const engine::Node* node) {
    return node && node->activeSelf();
}

void Toggle(engine::Node* node) {
    if (node) {
        node->SetActive(!node->activeSelf());
    }
}

}  // namespace

void LoginPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    LoginBtn = view.Require<UIButton>("LoginBtn");
    LoginAgreementBtn = view.Require<UIButton>("LoginAgreementBtn");
    AgreementCheck = view.RequireNode("AgreementCheck");
    Agreement = view.RequireNode("Agreement");
    OneCheckLoginBtn = view.Require<UIButton>("OneCheckLoginBtn");
    OneCheckAgreementBtn = view.Require<UIButton>("OneCheckAgreementBtn");
    OneCheckAgreementCheck = view.RequireNode("OneCheckAgreementCheck");
    OneCheckAgreement = view.RequireNode("OneCheckAgreement");
    YinSiBtn = view.Require<UIButton>("YinSiBtn");
    XieYiBtn = view.Require<UIButton>("XieYiBtn");
    sliderLoading = view.Require<engine::ui::Slider>("sliderLoading");
    AgeBtn = view.Require<UIButton>("AgeBtn");
    objYS = view.RequireNode("objYS");
    btnYS = view.Require<UIButton>("btnYS");
    btnXY = view.Require<UIButton>("btnXY");
    btnNo = view.Require<UIButton>("btnNo");
    btnYesContinue = view.Require<UIButton>("btnYesContinue");
    WeChatObj = view.RequireNode("WeChatObj");
    GoGameBtn = view.Require<UIButton>("GoGameBtn");
}

LoginPanel::LoginPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::LoginPanel), std::move(param)) {
    RegisterUiKinds();
}

LoginPanel::~LoginPanel() {
    StopTasks();
}

// An Action built again from the same method and object equals the one that was added, so no task
// handles are kept. The destructor needs this too: a task left behind would run on a dead panel.
void LoginPanel::StopTasks() {
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&LoginPanel::LoadingRoutine>(this));
        timers->RemoveTask(engine::Action::Bind<&LoginPanel::RaiseBar>(this));
        timers->RemoveTask(engine::Action::Bind<&LoginPanel::FinishLogin>(this));
    }
}

void LoginPanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    // The widgets are looked up once per panel object. This has to come before AttachButtons and
    // PanelState, which use the pointers.
    if (!m_bound) {
        m_Ctrl.Bind(engine::ui::ViewBinder(mPanelRoot.Get(), mUiname));
        m_bound = true;
    }
    m_open = true;
    AttachButtons(true);

    const UserData* user = UserData::Instance();
    // A record that never received a bearer token belongs to a fresh installation: it starts
    // with the "known player" state but has nobody to load, so it logs in with WeChat and
    // waits for the whole start-up chain.
    const bool neverLoggedIn = user && user->authorizationToken.empty();
    // A cid of 0 has no player and 1 selects the one-tap layout; another value with a token is a
    // known player. So cid 57 with a token goes straight to Loading, while cid 57 without one gets
    // the WeChat layout and a maxNum of 5.
    if (!user || user->cid == 0 || neverLoggedIn) {
        if (neverLoggedIn && user->cid != 0 && user->cid != 1) {
            NetworkManager::Instance().maxNum = 5;
        }
        PanelState(State::WeChat);
    } else if (user->cid == 1) {
        PanelState(State::OnCheck);
    } else {
        NetworkManager::Instance().UpdateUserData();
        PanelState(State::Loading);
    }

    m_Ctrl.objYS->SetActive(false);
    if (gameRoot* root = gameRoot::Instance(); root && root->SplashObj) {
        root->SplashObj->SetActive(false);
    }
    // Adds this screen to gameRoot's list of end positions; the broadcast in Close takes an entry
    // off again, so the two belong together.
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Signin);

    platform::Prefs& prefs = StoreBackend::Prefs();
    // The key is written before the dialog is requested, so a later opening does not ask again
    // even if the app ends while the dialog is up.
    if (!prefs.HasKey("isShowAgreeDialog_Pref")) {
        prefs.SetString("isShowAgreeDialog_Pref", "true");
        CZelmor::Instance().showAgreeDialog();
    }
}

void LoginPanel::AttachButtons(bool attach) {
    AttachPanelButtons(
        {
            {m_Ctrl.LoginBtn, engine::Action::Bind<&LoginPanel::OnLoginBtnClick>(this)},
            {m_Ctrl.LoginAgreementBtn,
             engine::Action::Bind<&LoginPanel::OnLoginAgreementBtnClick>(this)},
            {m_Ctrl.OneCheckLoginBtn,
             engine::Action::Bind<&LoginPanel::OnOneCheckLoginBtnClick>(this)},
            {m_Ctrl.OneCheckAgreementBtn,
             engine::Action::Bind<&LoginPanel::OnOneCheckAgreementBtnClick>(this)},
            {m_Ctrl.YinSiBtn, engine::Action::Bind<&LoginPanel::OnYinSiBtnClick>(this)},
            {m_Ctrl.btnYS, engine::Action::Bind<&LoginPanel::OnYinSiBtnClick>(this)},
            {m_Ctrl.XieYiBtn, engine::Action::Bind<&LoginPanel::OnXieYiBtnClick>(this)},
            {m_Ctrl.btnXY, engine::Action::Bind<&LoginPanel::OnXieYiBtnClick>(this)},
            {m_Ctrl.AgeBtn, engine::Action::Bind<&LoginPanel::OnAgeBtnClick>(this)},
            {m_Ctrl.GoGameBtn, engine::Action::Bind<&LoginPanel::OnGoGameBtnClick>(this)},
            {m_Ctrl.btnNo, engine::Action::Bind<&LoginPanel::OnBtnNoClick>(this)},
            {m_Ctrl.btnYesContinue, engine::Action::Bind<&LoginPanel::OnBtnYesContinueClick>(this)},
        },
        attach);
}

void LoginPanel::PanelState(State state) {
    m_PanelState = state;
    ShowPanelByState();
}

void LoginPanel::ShowPanelByState() {
    if (!m_bound) {
        return;
    }
    const bool weChat = m_PanelState == State::WeChat;
    const bool check = m_PanelState == State::OnCheck;
    const bool loading = m_PanelState == State::Loading;
    m_Ctrl.LoginBtn->node()->SetActive(weChat);
    m_Ctrl.Agreement->SetActive(weChat);
    m_Ctrl.OneCheckLoginBtn->node()->SetActive(check);
    m_Ctrl.OneCheckAgreement->SetActive(check);
    m_Ctrl.sliderLoading->node()->SetActive(loading);
    if (loading) {
        loging = 0.0f;
        m_Ctrl.sliderLoading->SetValue(0.0f);
        m_LoadingTime = 0.0f;
        TimeMgr* timers = TimeMgr::Instance();
        const engine::Action check0 = engine::Action::Bind<&LoginPanel::LoadingRoutine>(this);
        // Removing first keeps a single copy of the repeating task. Two copies would both add to
        // m_LoadingTime and reach the 15 s limit after about 7.5 s.
        timers->RemoveTask(check0);
        timers->AddTask(m_Loadinginterval, true, check0);
    }
}

// gameRoot::weChatLogin has already split the host's message: "0;abc" arrives here as "abc" and
// goes to WxLogin, "-2;" arrives as "-2". A failure is only reported to analytics; the layout
// stays in Loading until LoadingRoutine times out.
void LoginPanel::WXLoginCallBack(const std::string& code) {
    if (code == "-1") {
        CAnalytics::Instance().OnLoginFail("用户已拒绝，授权失败");
    } else if (code == "-2") {
        CAnalytics::Instance().OnLoginFail("用户已取消，授权失败");
    } else if (code == "-3") {
        CAnalytics::Instance().OnLoginFail("应用程序未安装");
    } else {
        NetworkManager::Instance().WxLogin(code);
    }
}

void LoginPanel::OnLoginBtnClick() {
    if (CZelmor::Instance().isWxInstall() != 1) {
        NetTips::ShowTextTip("请先安装微信");
        return;
    }
    if (Shown(m_Ctrl.AgreementCheck)) {
        OnClickLogin();
    } else {
        // The dialog's yes button logs in without ticking AgreementCheck, so a later try with the
        // box still empty opens the dialog again.
        m_Ctrl.objYS->SetActive(true);
    }
}

void LoginPanel::OnOneCheckLoginBtnClick() {
    if (CZelmor::Instance().isWxInstall() != 1) {
        NetTips::ShowTextTip("请先安装微信");
    }
    if (Shown(m_Ctrl.OneCheckAgreementCheck)) {
        OnClickLogin();
    } else {
        NetTips::ShowTextTip("同意用户协议后方可登陆!");
    }
}

void LoginPanel::OnLoginAgreementBtnClick() {
    Toggle(m_Ctrl.AgreementCheck);
}
void LoginPanel::OnOneCheckAgreementBtnClick() {
    Toggle(m_Ctrl.OneCheckAgreementCheck);
}
void LoginPanel::OnYinSiBtnClick() {
    OpenUrl(GlobalConfig::YinSiUrl());
}
void LoginPanel::OnXieYiBtnClick() {
    OpenUrl(GlobalConfig::XieYiUrl());
}

void LoginPanel::OnAgeBtnClick() {
    BootSeams::Current().OpenCertification(GlobalEnum::AuditVerificationType::AgeAppropriateTips,
                                           {}, {});
}

void LoginPanel::OnGoGameBtnClick() {
    Tools::Debug(Debug::Normal, "点击资源包的登录");
    m_Ctrl.WeChatObj->SetActive(false);
    PanelState(State::Loading);
    NetworkManager& net = NetworkManager::Instance();
    // With the count set equal to a positive maxNum, LoadingRoutine computes p as 1.0 and shows
    // the bar at 0.9; what it then still waits for is StartUpComplete().
    net.loadOkNum = net.maxNum;
    net.UpdateUserData();
}

void LoginPanel::OnBtnNoClick() {
    m_Ctrl.objYS->SetActive(false);
}

void LoginPanel::OnBtnYesContinueClick() {
    m_Ctrl.objYS->SetActive(false);
    OnClickLogin();
}

void LoginPanel::OnClickLogin() {
    Tools::Debug(Debug::Green, "***微信登录：点击了登录微信");
    // Loading is entered before the host is asked, so the time-out covers the authorisation as
    // well as the server's answers.
    PanelState(State::Loading);
    CAnalytics::Instance().OnWechatClick();
    // The host runs the authorisation and answers through gameRoot.weChatLogin.
    CZelmor::Instance().WechatLogin();
}

void LoginPanel::LoadingRoutine() {
    // The task runs once per fixed step, which is longer than its interval: count the time
    // that really passed so the time-out comes after 15 s and not later.
    const float step =
        std::max(m_Loadinginterval, static_cast<float>(engine::Time::Current().fixedDeltaTime));
    m_LoadingTime += step;
    NetworkManager& net = NetworkManager::Instance();
    // A maxNum of 0 counts as finished instead of dividing by zero; StartUpComplete() still has to
    // agree below.
    const float p =
        net.maxNum > 0 ? static_cast<float>(net.loadOkNum) / static_cast<float>(net.maxNum) : 1.0f;
    // The bar is held a tenth behind the answers: 3 of 5 gives p = 0.6 and shows 0.5, and all 5
    // show 0.9, which leaves the last stretch to RaiseBar. Before the first answer the result of
    // -0.1 is clamped to 0.
    loging = std::clamp(p - 0.1f, 0.0f, 1.0f);
    m_Ctrl.sliderLoading->SetValue(std::min(loging, 1.0f));
    TimeMgr* timers = TimeMgr::Instance();
    if (p >= 1.0f && net.StartUpComplete()) {
        m_LoadingTime = 0.0f;
        timers->RemoveTask(engine::Action::Bind<&LoginPanel::LoadingRoutine>(this));
        PlayerDataMgr& players = PlayerDataMgr::Instance();
        UserData* user = UserData::Instance();
        const std::string& userId = players.m_UserInfoRecords.userID();
        // Only the placeholder states 0 and 1 are replaced. The new cid sends the next OnOpen down
        // the known-player branch, and gameRoot::SaveData writes records only for a cid above 1.
        if (!userId.empty() && user && (user->cid == 0 || user->cid == 1)) {
            // An id that is not a number still marks a known player for the next start.
            std::int64_t id = 2;
            try {
                std::size_t used = 0;
                id = static_cast<std::int64_t>(std::stoll(userId, &used));
                // stoll stops at the first character that is no digit, so the length check catches
                // a partly numeric id: "57" gives 57, but "57a" uses 2 of 3 characters and gives
                // 2. Ids 0 and 1 become 2 as well, since they would read as login states.
                if (used != userId.size() || id == 0 || id == 1) {
                    id = 2;
                }
            } catch (const std::exception&) {
                id = 2;
            }
            user->Set(&UserData::cid, id);
        }
        const std::vector<int>& times = players.m_UserGameContentTwo.rewardTimesList;
        if (!times.empty()) {
            const CWebRequest* web = CWebRequest::Instance();
            const std::vector<int> limits =
                configJson::IntList(web && web->Config ? web->Config->adTimes : "");
            // The lists are compared pairwise up to the shorter one, and the first count that
            // reaches its limit is enough: times {1, 5} against limits {3, 5} start the SDK at the
            // second pair.
            for (std::size_t i = 0; i < times.size() && i < limits.size(); ++i) {
                if (times[i] >= limits[i]) {
                    CZelmor::Instance().InitSdk();
                    break;
                }
            }
        }
        TaskPanelDataMgr::Instance().OnInitData();
        // From 0.9 the bar needs about ten steps of 0.01, one every 0.1 s, so it fills in roughly
        // the 1 s that FinishLogin waits.
        timers->AddTask(0.1f, true, engine::Action::Bind<&LoginPanel::RaiseBar>(this));
        timers->AddTask(1.0f, false, engine::Action::Bind<&LoginPanel::FinishLogin>(this));
        return;
    }
    if (m_LoadingTime >= m_MaxLoadingTime) {
        // The flag is up only while this branch switches the layout and shows the tip, so code
        // called from those steps can tell a time-out from an ordinary change.
        net.LoginTimeOut = true;
        m_LoadingTime = 0.0f;
        timers->RemoveTask(engine::Action::Bind<&LoginPanel::LoadingRoutine>(this));
        const UserData* user = UserData::Instance();
        // A fresh installation's record (no token yet) goes back to the WeChat layout too.
        const bool checked = user && user->cid != 0 && !user->authorizationToken.empty();
        // A known player whom OnOpen sent straight to Loading gets the one-tap layout here, and
        // with it a button to try again.
        PanelState(checked ? State::OnCheck : State::WeChat);
        NetTips::ShowCommonTip("微信登录异常 请稍后再试", 1, true);
        net.LoginTimeOut = false;
    }
}

void LoginPanel::RaiseBar() {
    loging = std::min(loging + 0.01f, 1.0f);
    if (m_bound) {
        m_Ctrl.sliderLoading->SetValue(loging);
    }
    if (loging >= 1.0f) {
        TimeMgr::Instance()->RemoveTask(engine::Action::Bind<&LoginPanel::RaiseBar>(this));
    }
}

void LoginPanel::FinishLogin() {
    // Close runs first and also removes the bar timer; opening the main panel is handed over as
    // its callback and needs nothing from this panel.
    Close(engine::Action::Keyed(this, [] {
        if (UIManager* ui = UIManager::Instance()) {
            ui->OpenPanel<UiMainPanel>();
        }
    }));
    if (gameRoot* root = gameRoot::Instance()) {
        // gameRoot::OnLogOut removes this autosave, so each completed login has to add it again.
        TimeMgr::Instance()->AddTask(8.0f, true, engine::Action::Bind<&gameRoot::SaveData>(root));
    }
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->Play("Audio/BGM1", true, GlobalConfig::AudioBgmVolume);
        if (!PlayerDataMgr::Instance().IsOpenMusic()) {
            audio->PauceAllAudioByType(GlobalEnum::GameAudioTye::BGM);
        }
    }
    CZelmor::Instance().LoadNativeAD();
    if (gameRoot* root = gameRoot::Instance()) {
        // StartEvent reports the first launch, so those events are sent after a completed login
        // and not when the app starts.
        root->StartEvent();
    }
}

void LoginPanel::Close(engine::Action callBack) {
    // A second call returns here without running callBack or broadcasting, so one opening takes at
    // most one entry off the end-position list.
    if (!m_open) {
        return;
    }
    m_open = false;
    StopTasks();
    UIBasePanel::Close(callBack);
    AttachButtons(false);
    EventManager::OnCloseEndPos().BroadCastEvent();
}
