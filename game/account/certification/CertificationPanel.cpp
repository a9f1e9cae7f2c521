/*
 * Takes a player from the identity form to a verdict. OnOpen subscribes to the verification event
 * and shows the requested mode; the bind button only sends the typed fields, and the result comes
 * back later through that event. OnRealNameVerification then saves the birthday, works out the age
 * on the server's date and either closes with the success action or switches the same panel to the
 * exit notice. m_mode records the visible group and decides what the close button may do.
 */
#include "game/account/certification/CertificationPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/account/certification/CertificationGatePanel.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/analytics/MD.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UIConst.h"
#include "game/ui/UIManager.h"

using Mode = GlobalEnum::AuditVerificationType;

void RegisterCertificationKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<CertificationPanelCtrl>("CertificationPanelCtrl");
    UIBasePanelCtrl::RegisterKind<CertificationGatePanelCtrl>("CertificationGatePanelCtrl");
}

void CertificationPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    realNameObj = view.RequireNode("realNameObj");
    exitGameObj = view.RequireNode("exitGameObj");
    age_AppApproproateTipsObj = view.RequireNode("age_AppApproproateTipsObj");
    nameInput = view.Require<engine::ui::InputField>("nameInput");
    cardInput = view.Require<engine::ui::InputField>("cardInput");
    bindBtn = view.Require<engine::ui::Button>("bindBtn");
    confimBtn = view.Require<engine::ui::Button>("confimBtn");
    closeBtn = view.Require<engine::ui::Button>("closeBtn");
}

CertificationPanel::CertificationPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::CertificationPanel), std::move(param)) {
    RegisterCertificationKinds();
}

CertificationPanelCtrl* CertificationPanel::Ctrl() const {
    return dynamic_cast<CertificationPanelCtrl*>(mCtrlBase.Get());
}

int CertificationPanel::AgeOn(std::string_view birthday, DateTime serverDate) {
    // Same readings as Tools::ObjToDateTime, but against the given date rather than the clock.
    DateTime born = serverDate;
    // The two formats are tried in turn. If neither fits, born keeps the server date, so an
    // unreadable birthday counts as a minor's and not as an adult's.
    if (auto parsed = DateTime::TryParse(birthday)) {
        born = *parsed;
    } else if (auto http = DateTime::ParseHttpDate(birthday)) {
        born = *http;
    }
    int age = serverDate.Year() - born.Year();
    // The year difference is one too high until the birthday comes round. Born 18 years back in
    // the same month on day 15, a player seen on day 14 gets 18 - 1 = 17, and on day 15 gets 18.
    if (serverDate.Month() < born.Month() ||
        (serverDate.Month() == born.Month() && serverDate.Day() < born.Day())) {
        --age;
    }
    return age < 0 ? 0 : age;
}

bool CertificationPanel::Admitted(int age, DateTime serverDate) {
    if (age >= AdultAge) {
        return true;
    }
    const int day = Tools::GetDayOfWeek(serverDate);
    // The day test relies on Friday being 5 and Sunday 7. At age 17, Saturday 20:59 passes, while
    // Saturday 21:00 and Thursday 20:30 do not.
    return day >= 5 && serverDate.Hour() == 20;
}

void CertificationPanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    CertificationPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_param = ParamAs<CertificationPanelParam>(param);
    if (!m_param) {
        // A missing or different parameter becomes a default one, the real-name form without
        // actions, so PanelType can be read below.
        m_param = std::make_shared<CertificationPanelParam>();
    }
    MD::fcm_smrz_show();
    // Opening again while shown must neither subscribe nor attach twice.
    ctrl->RemoveAllListener();
    ctrl->releaseIDList.clear();
    ctrl->AutoRelease(EventManager::OnRealNameVerification().Subscribe(
        engine::Delegate<void(
            const IdentityInfo&)>::Bind<&CertificationPanel::OnRealNameVerification>(this)));
    // The buttons follow the same rule as the subscription: old handlers go first, then each is
    // attached once.
    DetachButtons(ctrl);
    UIEvent::AddListener(ctrl->bindBtn->node(), PointerEventKind::Click,
                         PointerHandler::Bind<&CertificationPanel::OnBindBtnClick>(this));
    UIEvent::AddListener(ctrl->confimBtn->node(), PointerEventKind::Click,
                         PointerHandler::Bind<&CertificationPanel::OnConfimBtnClick>(this));
    UIEvent::AddListener(ctrl->closeBtn->node(), PointerEventKind::Click,
                         PointerHandler::Bind<&CertificationPanel::OnCloseBtnClick>(this));
    ShowMode(m_param->PanelType);
}

// Used both for opening and for turning the form into the exit notice while the panel is up, so it
// sets every group anew instead of relying on the previous mode.
void CertificationPanel::ShowMode(Mode type) {
    CertificationPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_mode = type;
    // The groups are children of the panel's view and would stay invisible under an inactive root.
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
    ctrl->realNameObj->SetActive(type == Mode::RealName);
    ctrl->exitGameObj->SetActive(type == Mode::ExitGame);
    ctrl->age_AppApproproateTipsObj->SetActive(type == Mode::AgeAppropriateTips);
    // Whoever may not play now can only quit.
    ctrl->closeBtn->node()->SetActive(type != Mode::ExitGame);
}

void CertificationPanel::OnBindBtnClick(PointerEventData&) {
    CertificationPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Name and identity number go to the check as typed and are never logged.
    NetworkManager::Instance().RealNameVerification(ctrl->nameInput->text(),
                                                    ctrl->cardInput->text());
}

void CertificationPanel::OnConfimBtnClick(PointerEventData&) {
    // The confirm button quits the game; it does not submit the form, which is the bind button's
    // work.
    engine::Engine::Current().RequestQuit();
}

void CertificationPanel::OnCloseBtnClick(PointerEventData&) {
    // The button is already hidden in this mode; the test also stops a click that still gets
    // through, so the exit notice cannot be dismissed this way.
    if (m_mode == Mode::ExitGame) {
        return;
    }
    engine::Action cancel;
    // Only the form has something to cancel. Closing the age notice passes an empty action, so the
    // opener's cancel action does not run.
    if (m_mode == Mode::RealName && m_param) {
        cancel = m_param->RealNameCancelAction;
    }
    Close(std::move(cancel));
}

void CertificationPanel::OnRealNameVerification(const IdentityInfo& info) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Saved before the verdict, so the birthday is kept even when play is refused now.
    player.m_UserGameContentTwo.userBirthday = info.birthday;
    player.SaveUserConentTwo();
    // Read once, so that the age and the playing hour are judged at the same moment.
    const DateTime now = Tools::GetServerDate();
    if (!Admitted(AgeOn(info.birthday, now), now)) {
        ShowMode(Mode::ExitGame);
        return;
    }
    UIManager::Instance()->OpenPanel<TextTipsPanel>(
        std::make_shared<TextTipsPanelParam>("验证成功!"));
    // Taken out of the argument so that it runs once even if the answer came twice.
    engine::Action succeed;
    if (m_param) {
        succeed = m_param->RealNameSucceedAction;
        // Emptying the parameter makes a second answer close with nothing to run.
        m_param->RealNameSucceedAction = {};
    }
    // The lambda owns its copy of the action, which therefore outlives the emptied m_param; the
    // test inside covers an opener that gave none.
    Close(engine::Action::Keyed(this, [succeed] {
        if (succeed) {
            succeed();
        }
    }));
}

// Shared by OnOpen and Close; ctrl must not be null, which both check before calling.
void CertificationPanel::DetachButtons(CertificationPanelCtrl* ctrl) {
    UIEvent::RemoveListener(ctrl->bindBtn->node(), PointerEventKind::Click,
                            PointerHandler::Bind<&CertificationPanel::OnBindBtnClick>(this));
    UIEvent::RemoveListener(ctrl->confimBtn->node(), PointerEventKind::Click,
                            PointerHandler::Bind<&CertificationPanel::OnConfimBtnClick>(this));
    UIEvent::RemoveListener(ctrl->closeBtn->node(), PointerEventKind::Click,
                            PointerHandler::Bind<&CertificationPanel::OnCloseBtnClick>(this));
}

void CertificationPanel::Close(engine::Action callBack) {
    if (CertificationPanelCtrl* ctrl = Ctrl(); ctrl && !ctrl->m_AlwaysShow) {
        DetachButtons(ctrl);
    }
    UIBasePanel::Close(std::move(callBack));
}
