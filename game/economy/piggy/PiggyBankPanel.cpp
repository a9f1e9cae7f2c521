/*
 * Shows the coins the player can take from the piggy bank, or today's growing amount, with a
 * countdown to the server's midnight. Opening subscribes to the account and countdown events,
 * attaches the taps and starts two timer tasks; closing undoes this. A take only sends a request,
 * and the amounts change when the refresh event brings RefreshPanel back. m_shown gates the
 * callbacks, so one that arrives after a close changes nothing, and m_taking holds back a second
 * request until the next refresh.
 */
#include "game/economy/piggy/PiggyBankPanel.h"

#include "game/analytics/CAnalytics.h"
#include "game/economy/CZelmor.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"

namespace {

constexpr long long kSecondsPerDay = 86400;

// Binds a panel method as a pointer handler. AttachTaps builds equal handlers on attach and on
// detach this way.
template <auto Method>
PointerHandler Tap(PiggyBankPanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

}  // namespace

// Runs from each panel's constructor; the static flag limits the registration to the first one.
void RegisterPiggyKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<PiggyBankPanelCtrl>("PiggyBankPanelCtrl");
}

void PiggyBankPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Button;
    using engine::ui::Text;
    CloseBtn = view.Require<Button>("CloseBtn");
    BottomBtn = view.Require<Button>("BottomBtn");
    GetBtn = view.Require<Button>("GetBtn");
    PiggyBankNum = view.Require<Text>("PiggyBankNum");
    CountDownText = view.Require<Text>("CountDownText");
    TomorrowGet = view.RequireNode("TomorrowGet");
}

PiggyBankPanel::PiggyBankPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::PiggyBankPanel), std::move(param)) {
    RegisterPiggyKinds();
}

// The timer's actions hold a bare pointer to this panel, so they must be gone before it is
// destroyed, even if it was never closed.
PiggyBankPanel::~PiggyBankPanel() {
    StopTasks();
}

// Null when there is no controller or it is of another kind, so callers check it before use.
PiggyBankPanelCtrl* PiggyBankPanel::Ctrl() const {
    return dynamic_cast<PiggyBankPanelCtrl*>(mCtrlBase.Get());
}

std::string PiggyBankPanel::AmountText(float coins) {
    return Format("{0}", coins);
}

// Works on the time of day alone: 23:59:50 is 86390 seconds into the day and leaves 10. Exactly
// midnight leaves 86400, never 0, and Tick relies on that jump upwards.
long long PiggyBankPanel::SecondsToMidnight(const DateTime& date) {
    const long long intoDay = (date.Ticks() % DateTime::TicksPerDay) / DateTime::TicksPerSecond;
    return kSecondsPerDay - intoDay;
}

// The remainder turns 86400 into 0, shown as "00:00:00"; 3661 gives "01:01:01".
std::string PiggyBankPanel::CountDownValue(long long seconds) {
    // A full day left reads as midnight itself.
    return FormatDuration(static_cast<double>(seconds % kSecondsPerDay), "hh\\:mm\\:ss");
}

void PiggyBankPanel::OnOpen(UIOpenParam param) {
    // An open over a shown panel is dropped together with its parameter, so its actions do not
    // run.
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    PiggyBankPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // A missing parameter or one of another type is replaced by a default one, so m_Param is not
    // null from here on.
    m_Param = ParamAs<PiggyBankPanelParam>(param);
    if (!m_Param) {
        m_Param = std::make_shared<PiggyBankPanelParam>();
    }
    // Must be set before RefreshPanel and Tick below, which return at once while the panel is not
    // shown.
    m_shown = true;
    m_taking = false;
    Listen();
    AttachTaps(true);
    ToolsUi::SetShown(ctrl->CloseBtn->node(), false);
    RefreshPanel(false);
    // A value left from an earlier opening could look like a passed midnight; zero makes the first
    // Tick skip that test. Calling Tick here also fills the countdown without waiting for the
    // timer's first second.
    m_lastLeft = 0;
    Tick();
    // The close button appears once, after CloseBtnDelay; Tick repeats every second until
    // StopTasks removes it.
    if (TimeMgr* timer = TimeMgr::Instance()) {
        timer->AddTask(CloseBtnDelay, false,
                       engine::Action::Bind<&PiggyBankPanel::ShowCloseBtn>(this));
        timer->AddTask(1.0f, true, engine::Action::Bind<&PiggyBankPanel::Tick>(this));
    }
    CAnalytics::Instance().OnPiggyShow();
    CZelmor::Instance().OnShowBanner();
    if (m_Param->OpenAction) {
        m_Param->OpenAction();
    }
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Piggy);
}

// Blanks what the last opening left behind; RefreshPanel, Tick and ShowCloseBtn bring the parts
// back.
void PiggyBankPanel::ResetPanel() {
    PiggyBankPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->CloseBtn->node(), false);
    ToolsUi::SetShown(ctrl->GetBtn->node(), false);
    ToolsUi::SetShown(ctrl->TomorrowGet, false);
    ctrl->CountDownText->SetText("");
}

// Uses the controller unchecked: OnOpen has already tested it. The subscriptions are handed to the
// controller, which Close tells to drop its listeners.
void PiggyBankPanel::Listen() {
    PiggyBankPanelCtrl* ctrl = Ctrl();
    ctrl->AutoRelease(EventManager::OnPiggyBankRefresh().Subscribe(
        engine::Delegate<void(bool)>::Bind<&PiggyBankPanel::RefreshPanel>(this)));
    ctrl->AutoRelease(EventManager::OnPiggyBankCountDown().Subscribe(
        engine::Delegate<void(const std::string&)>::Bind<&PiggyBankPanel::PiggyBankCountDown>(
            this)));
}

// One list serves both directions, so a button added here is also detached on close. CloseBtn and
// BottomBtn share a handler.
void PiggyBankPanel::AttachTaps(bool attach) {
    PiggyBankPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    UIEvent::BindClicks(
        {
            {ctrl->CloseBtn->node(), Tap<&PiggyBankPanel::OnCloseBtnClick>(this)},
            {ctrl->BottomBtn->node(), Tap<&PiggyBankPanel::OnCloseBtnClick>(this)},
            {ctrl->GetBtn->node(), Tap<&PiggyBankPanel::OnGetBtnClick>(this)},
        },
        attach);
}

void PiggyBankPanel::ShowCloseBtn() {
    if (PiggyBankPanelCtrl* ctrl = Ctrl(); ctrl && m_shown) {
        ToolsUi::SetShown(ctrl->CloseBtn->node(), true);
    }
}

// Yesterday's coins win: with 12.5 from yesterday the panel shows that and the take button. With 0
// it shows today's amount and the TomorrowGet node instead. OnOpen passes false, so opening does
// not count as a successful take.
void PiggyBankPanel::RefreshPanel(bool isGetSucceed) {
    PiggyBankPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    const UserAccountInfoData& account = PlayerDataMgr::Instance().m_UserAccountInfoData;
    const float yesterday = account.userYestodayPiggyNum();
    const bool canTake = yesterday > 0.0f;
    ctrl->PiggyBankNum->SetText(AmountText(canTake ? yesterday : account.userTodayPiggyNum()));
    ToolsUi::SetShown(ctrl->GetBtn->node(), canTake);
    ToolsUi::SetShown(ctrl->TomorrowGet, !canTake);
    // Every account refresh ends a take under way, paid or not.
    m_taking = false;
    if (isGetSucceed) {
        CAnalytics::Instance().OnPiggySuccess();
    }
}

void PiggyBankPanel::PiggyBankCountDown(const std::string& text) {
    if (PiggyBankPanelCtrl* ctrl = Ctrl(); ctrl && m_shown) {
        ctrl->CountDownText->SetText("倒计时:" + text);
    }
}

// Remaining time normally falls, so a rise means a new day: 1 followed by 86400 asks for the
// account. A server date that steps back within the day also counts as a rise and costs one extra
// request.
void PiggyBankPanel::Tick() {
    if (!m_shown) {
        return;
    }
    const long long left = SecondsToMidnight(Tools::GetServerDate());
    PiggyBankCountDown(CountDownValue(left));
    // Past midnight today's coins have become yesterday's: ask for the new figures.
    if (m_lastLeft > 0 && left > m_lastLeft) {
        NetworkManager::Instance().GetUserAccountInfo();
    }
    m_lastLeft = left;
}

// The amount is tested again here, since the account data may have changed after the button was
// shown.
void PiggyBankPanel::OnGetBtnClick(PointerEventData&) {
    PiggyBankPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown || m_taking ||
        PlayerDataMgr::Instance().m_UserAccountInfoData.userYestodayPiggyNum() <= 0.0f) {
        return;
    }
    // Set before the request goes out: if a refresh came within that call, setting it afterwards
    // would leave the button blocked.
    m_taking = true;
    CAnalytics::Instance().OnPiggyClick();
    NetworkManager::Instance().GetPiggyBankCoin();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Counts takes asked for, not takes paid, and saves at once.
    ++player.m_UserGameContentTwo.userPiggyBankTimes;
    player.SaveUserConentTwo();
}

void PiggyBankPanel::OnCloseBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    CZelmor::Instance().OnHideBanner();
    Close();
}

// The actions are bound afresh and found by method and object, so they must match the ones OnOpen
// added. It runs from both Close and the destructor, so the tasks may already be gone.
void PiggyBankPanel::StopTasks() {
    if (TimeMgr* timer = TimeMgr::Instance()) {
        timer->RemoveTask(engine::Action::Bind<&PiggyBankPanel::ShowCloseBtn>(this));
        timer->RemoveTask(engine::Action::Bind<&PiggyBankPanel::Tick>(this));
    }
}

void PiggyBankPanel::Close(engine::Action callBack) {
    PiggyBankPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    // Cleared first, so a Close called from any step below returns at once.
    m_shown = false;
    StopTasks();
    UIBasePanel::Close(std::move(callBack));
    CAnalytics::Instance().OnPiggyCloseClick();
    AttachTaps(false);
    ctrl->RemoveAllListener();
    if (m_Param && m_Param->CloseAction) {
        // The copy keeps the action alive while it runs: it may open this panel again, and OnOpen
        // would then replace m_Param.
        const engine::Action closed = m_Param->CloseAction;
        closed();
    }
    EventManager::OnCloseEndPos().BroadCastEvent();
}
