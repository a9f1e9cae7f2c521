/*
 * Drives the money controls of the HUD: the balance, the withdrawal hints, the timed packet, the
 * countdown to midnight and the novice marks. Opening wires buttons and events before it fills the
 * controls, because some values reach the screen through events the panel itself listens to. After
 * that, TimeMgr tasks count seconds, two coroutines poll the ratio and swap the hints, and
 * broadcasts ask for redraws. These callbacks share the elapsed seconds, the countdown and the
 * flag for the hint on screen. The view is fetched afresh through Ctrl(), which can give null.
 * Closing takes off the handlers but leaves the packet's count running.
 */
#include "game/screens/hud/GameBtnPanel.h"

#include <cstdlib>

#include "engine/core/Time.h"
#include "game/analytics/MD.h"
#include "game/economy/dividends/DailyDividends.h"
#include "game/economy/piggy/PiggyBank.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/economy/taskpanel/Tasks.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/economy/wallet/Wallet.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Money.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/screens/hud/HudFigures.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/PanelButtons.h"
#include "game/screens/mine/Mine.h"
#include "game/screens/settings/Settings.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"

namespace {

using Color = GlobalEnum::DebugColor;
using TaskItemState = GlobalEnum::TaskItemState;

// The tick counter is an int, so the limit is cut to whole seconds; OnlineRedBtn compares the two
// for equality.
constexpr int kOnlineRedSeconds = static_cast<int>(GameConfig::OnlineRedTime);
// Together these place the first ratio request 0.5 + 1.5 = 2 seconds after opening and the
// following ones 0.5 + 1.5 seconds apart.
constexpr double kRatioFirstWait = 0.5;
constexpr double kRatioAskEvery = 1.5;
constexpr double kRatioAfterAsk = 0.5;
// Polling ends once the stored multiplier reaches this value.
constexpr float kRatioEnough = 10.0f;
constexpr double kHintSeconds = 3.0;

// Read from the preferences at each call, so a newly stored value shows at the next refresh. A
// missing key gives 0, which is below kRatioEnough and keeps the polling going.
float Multiplier() {
    return StoreBackend::Prefs().GetFloat("ActualMultiplier", 0.0f);
}

// One open entry is enough; an empty list gives false.
bool AnyGoTo(const std::vector<int>& states) {
    for (const int state : states) {
        if (state == static_cast<int>(TaskItemState::GoTo)) {
            return true;
        }
    }
    return false;
}

}  // namespace

GameBtnPanel::GameBtnPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::GameBtnPanel), std::move(param)) {
    RegisterGameBtnKinds();
}

// The tasks are bound to this object, so any left behind would call into it after its death. Close
// removes just the countdown task, which is why the other three are removed here as well. A task
// is found again by binding the same method to the same object.
GameBtnPanel::~GameBtnPanel() {
    if (TimeMgr* timer = TimeMgr::Instance()) {
        timer->RemoveTask(engine::Action::Bind<&GameBtnPanel::PiggyBankTick>(this));
        timer->RemoveTask(engine::Action::Bind<&GameBtnPanel::OnlineTick>(this));
        timer->RemoveTask(engine::Action::Bind<&GameBtnPanel::ShakeDailyRedIcon>(this));
        timer->RemoveTask(engine::Action::Bind<&GameBtnPanel::ShakeTaskRedIcon>(this));
    }
}

// Gives null while there is no view or when the view is of another kind, so callers test the
// result before using it.
GameBtnPanelCtrl* GameBtnPanel::Ctrl() const {
    return dynamic_cast<GameBtnPanelCtrl*>(mCtrlBase.Get());
}

// Asking uses up the answer: the next call gives false. Call it only where the result is put to
// use at once, not for a log line or an extra check.
bool GameBtnPanel::isNovice() {
    return StoreBackend::FirstRead("isNoviceGameBtn_Pref");
}

bool GameBtnPanel::isNoviceNewRed() {
    return StoreBackend::FirstRead("isNoviceNewRed_Pref");
}

bool GameBtnPanel::isNoviceTX() {
    return StoreBackend::FirstRead("isNoviceTX_Pref");
}

void GameBtnPanel::OnOpen(UIOpenParam param) {
    // A second open while the panel is up would attach the buttons and subscribe to the events
    // twice.
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    GameBtnPanelCtrl* ctrl = Ctrl();
    // Without a view m_shown stays false, so a later open can still do the whole job.
    if (!ctrl) {
        return;
    }
    m_Param = ParamAs<GameBtnPanelParam>(param);
    // An empty parameter stands in for a missing one, so the OpenAction test further down has an
    // object to look at.
    if (!m_Param) {
        m_Param = std::make_shared<GameBtnPanelParam>();
    }
    m_shown = true;
    beginTime = engine::Time::Current().time;
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    MD::pageview_open("home", player.TotalFinishNum());
    MD::pageview_open("pvbegin_home", player.TotalFinishNum());
    // A loop left from an earlier opening is stopped first, or two of them would send requests
    // side by side.
    ctrl->StopCoroutine(m_ratioRoutine);
    m_ratioRoutine = ctrl->StartCoroutine(GetWithDrawalRatio());
    AttachButtons(true);
    Subscribe();

    const TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    // The task dot is lit when either the daily or the achievement list holds an entry in the GoTo
    // state.
    OnShowTaskRedIcon(AnyGoTo(tasks.DailyTaskComplteteState()) ||
                      AnyGoTo(tasks.AchieveComplteteState()));
    SetNovice();
    // Must come after Subscribe: JudgeShowRedDot listens to this event, so the broadcast is what
    // sets this panel's own daily dot.
    EventManager::OnShowDailyRedIcon().BroadCastEvent();
    StartOnlineTimer();

    // The server date is used once, for the start value; PiggyBankTick counts down from there by
    // itself. Each opening sets the value anew, which also corrects for the time the panel was
    // closed.
    m_PiggyBankTimeSpan = hud::SecondsToNextMidnight(Tools::GetServerDate().Ticks());
    if (TimeMgr* timer = TimeMgr::Instance()) {
        const auto tick = engine::Action::Bind<&GameBtnPanel::PiggyBankTick>(this);
        // Removing before adding keeps a single task; with two, the countdown would lose two
        // seconds per second.
        timer->RemoveTask(tick);
        timer->AddTask(1.0f, true, tick);
    }

    OnRefreshUserGlod();
    const std::string& avatar = player.m_UserInfoRecords.avatarUrl();
    if (!avatar.empty()) {
        NetworkManager::Instance().LoadAvatar(ctrl->SettingHead, avatar);
    }
    // A list kept from an earlier opening is used again instead of being requested once more.
    if (m_NoticeDataList.empty()) {
        NetworkManager::Instance().GetWithdrawPlayList();
    }
    ToolsUi::SetShown(ctrl->MineBtn->node(), false);
    if (m_Param->OpenAction) {
        // The local copy keeps the action alive while it runs, even if it closes and reopens the
        // panel and so replaces m_Param.
        const engine::Action opened = m_Param->OpenAction;
        opened();
    }
    setAchedule();
    ctrl->StopCoroutine(m_hintRoutine);
    m_hintRoutine = ctrl->StartCoroutine(WithdrawHintRoutine());
}

void GameBtnPanel::Subscribe() {
    // There is no null test here, so a view must exist; OnOpen calls this after its own check. The
    // subscriptions are handed to the view's AutoRelease and the panel keeps no handle to them.
    GameBtnPanelCtrl* ctrl = Ctrl();
    using engine::Action;
    // PiggyBankTick raises this event, so the panel's own countdown text arrives by the same way
    // as any other listener's.
    ctrl->AutoRelease(EventManager::OnPiggyBankCountDown().Subscribe(
        engine::Delegate<void(const std::string&)>::Bind<&GameBtnPanel::SetPiggyBanlkText>(this)));
    ctrl->AutoRelease(EventManager::OnShowMainPanelBotoomBtn().Subscribe(
        engine::Delegate<void(bool)>::Bind<&GameBtnPanel::OnShowMainPanelBotoomBtn>(this)));
    ctrl->AutoRelease(EventManager::OnUserAccountInfoRefresh().Subscribe(
        Action::Bind<&GameBtnPanel::OnRefreshUserGlod>(this)));
    ctrl->AutoRelease(EventManager::OnUserInfoRefreshAnim().Subscribe(
        engine::Delegate<void(float)>::Bind<&GameBtnPanel::OnRefreshUserGlodAnim>(this)));
    ctrl->AutoRelease(EventManager::OnShowPacketEffect().Subscribe(
        Action::Bind<&GameBtnPanel::OnShowPacketEffect>(this)));
    ctrl->AutoRelease(EventManager::OnShowNotice().Subscribe(
        engine::Delegate<void(
            const std::vector<WithdrawPlayList>&)>::Bind<&GameBtnPanel::OnShowNotice>(this)));
    ctrl->AutoRelease(EventManager::OnShowDailyRedIcon().Subscribe(
        Action::Bind<&GameBtnPanel::JudgeShowRedDot>(this)));
    ctrl->AutoRelease(EventManager::OnShowTaskRedIcon().Subscribe(
        engine::Delegate<void(bool)>::Bind<&GameBtnPanel::OnShowTaskRedIcon>(this)));
    ctrl->AutoRelease(EventManager::OnBubbleFinish().Subscribe(
        Action::Bind<&GameBtnPanel::OnBubbleFinish>(this)));
    ctrl->AutoRelease(EventManager::OnScheduleFinish().Subscribe(
        Action::Bind<&GameBtnPanel::GetScheduleCold>(this)));
    ctrl->AutoRelease(
        EventManager::OnSetSchedule().Subscribe(Action::Bind<&GameBtnPanel::setAchedule>(this)));
    ctrl->AutoRelease(EventManager::OnClickMB().Subscribe(
        engine::Delegate<void(engine::input::GestureRecognizer*)>::Bind<&GameBtnPanel::OnClickMB>(
            this)));
    ctrl->AutoRelease(
        EventManager::OnClickSX().Subscribe(Action::Bind<&GameBtnPanel::OnClickSX>(this)));
}

void GameBtnPanel::AttachButtons(bool attach) {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    using engine::Action;
    // One table serves both directions: OnOpen attaches with it and Close detaches with it, so a
    // button added here is covered in both. The two withdraw buttons share one handler.
    AttachPanelButtons(
        {
            {ctrl->WithdrawBtn, Action::Bind<&GameBtnPanel::OnWithdrawBtn>(this)},
            {ctrl->btnWithdrawAll, Action::Bind<&GameBtnPanel::OnWithdrawBtn>(this)},
            {ctrl->SettingBtn, Action::Bind<&GameBtnPanel::OnSettingBtn>(this)},
            {ctrl->PiggyBanlkBtn, Action::Bind<&GameBtnPanel::OnPiggyBanlkBtn>(this)},
            {ctrl->SinginBtn, Action::Bind<&GameBtnPanel::OnSinginBtn>(this)},
            {ctrl->TaskBtn, Action::Bind<&GameBtnPanel::OnTaskBtn>(this)},
            {ctrl->MineBtn, Action::Bind<&GameBtnPanel::OnMineBtn>(this)},
            {ctrl->OnlineRedBtn, Action::Bind<&GameBtnPanel::OnlineRedBtn>(this)},
            {ctrl->btnSchedule, Action::Bind<&GameBtnPanel::GetRed>(this)},
            {ctrl->TestBtn, Action::Bind<&GameBtnPanel::TestBtnOnline>(this)},
        },
        attach);
}

// ---- balance and hints

void GameBtnPanel::OnRefreshUserGlod() {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    const float multiplier = Multiplier();
    // In this mode the text comes from the multiplier alone, and the early return leaves the
    // level, the withdraw-all button and the hints as they were.
    if (UserData::isSuCai) {
        ctrl->UserGoldText->SetText(hud::DemoBalanceText(multiplier));
        return;
    }
    const int finished = PlayerDataMgr::Instance().TotalFinishNum();
    const TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    Tools::Debug(Color::Normal, "CurrentRatio::" + tasks.GetWithdrawalRatio(finished));
    ctrl->UserLevel->SetText("Lv." + Tools::ObjToStr(tasks.GetUserLevel(finished)));
    const float userAmount = PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount();
    Tools::Debug(Color::Normal, Format("ActualMultiplier=={0}  {1}", userAmount, multiplier));
    // The multiplier goes into this text alone; the button test below and the hints work on the
    // plain account amount.
    ctrl->UserGoldText->SetText(hud::BalanceText(userAmount, multiplier));
    // Both sides are converted by money::Micros before the comparison, and the limit itself
    // counts: a balance of 0.3 shows the button, 0.2 hides it.
    ToolsUi::SetShown(ctrl->btnWithdrawAll->node(),
                      money::Micros(userAmount) >= money::Micros(WithdrawAllAmount));
    ShowWithdrawHints();
}

void GameBtnPanel::ShowWithdrawHints() {
    // Both hints follow the balance; the one on screen now is redrawn.
    if (m_ratioHintShown) {
        ShowRatioHint();
    } else {
        ShowMoneyHint();
    }
}

void GameBtnPanel::ShowMoneyHint() {
    if (GameBtnPanelCtrl* ctrl = Ctrl()) {
        ctrl->WithDrawalTipsText->SetText(
            hud::MoneyHintText(PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount()));
    }
}

void GameBtnPanel::ShowRatioHint() {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // The level and the next stage both follow from the number of finished pictures, so they are
    // looked up with the same count.
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    const int finished = player.TotalFinishNum();
    ctrl->WithDrawalTipsText->SetText(
        hud::RatioHintText(tasks.GetUserLevel(finished), tasks.GetNextRatioStage(finished),
                           player.m_UserAccountInfoData.userAmount()));
}

engine::Routine GameBtnPanel::WithdrawHintRoutine() {
    // The loop has no exit of its own and runs until its handle is stopped. One full round takes 3
    // + 3 = 6 seconds.
    while (true) {
        // The flag changes before the text does, so a balance refresh during the wait redraws the
        // hint that is on screen and does not swap it early.
        m_ratioHintShown = false;
        ShowMoneyHint();
        co_await engine::WaitSeconds{kHintSeconds};
        m_ratioHintShown = true;
        ShowRatioHint();
        co_await engine::WaitSeconds{kHintSeconds};
    }
}

engine::Routine GameBtnPanel::GetWithDrawalRatio() {
    co_await engine::WaitSeconds{kRatioFirstWait};
    // The stored multiplier is tested before each request: if it is already 10 at the first test,
    // nothing is sent. The pause after a request gives the answer half a second to arrive before
    // the next test.
    while (Multiplier() < kRatioEnough) {
        co_await engine::WaitSeconds{kRatioAskEvery};
        NetworkManager::Instance().getSceneGetUserCurrentRatio();
        co_await engine::WaitSeconds{kRatioAfterAsk};
    }
}

// ---- online red packet

void GameBtnPanel::StartOnlineTimer() {
    GameBtnPanelCtrl* ctrl = Ctrl();
    // A count other than 0 means a packet is under way or waiting to be taken, so reopening the
    // panel keeps the progress instead of starting over.
    if (m_lineRedpacketTime != 0 || !ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->OnlineComplete, false);
    ctrl->OnlineRedProgressImage->SetFillAmount(0.0f);
    if (TimeMgr* timer = TimeMgr::Instance()) {
        const auto tick = engine::Action::Bind<&GameBtnPanel::OnlineTick>(this);
        timer->RemoveTask(tick);
        timer->AddTask(1.0f, true, tick);
    }
}

void GameBtnPanel::OnlineTick() {
    // Time is counted even when there is no view to draw it on; the bar catches up at the next
    // tick that finds one.
    ++m_lineRedpacketTime;
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (ctrl) {
        ctrl->OnlineRedProgressImage->SetFillAmount(static_cast<float>(m_lineRedpacketTime) /
                                                    GameConfig::OnlineRedTime);
    }
    if (m_lineRedpacketTime >= kOnlineRedSeconds) {
        // The count is held exactly at the limit, as OnlineRedBtn tests for equality, and the task
        // takes itself off so it cannot run past it.
        m_lineRedpacketTime = kOnlineRedSeconds;
        TimeMgr::Instance()->RemoveTask(engine::Action::Bind<&GameBtnPanel::OnlineTick>(this));
        if (ctrl) {
            ToolsUi::SetShown(ctrl->OnlineComplete, true);
        }
    }
}

void GameBtnPanel::OnlineRedBtn() {
    // A tap before the time is up does nothing. Opening the packet leaves the count full;
    // OnBubbleFinish is what starts the next round.
    if (m_lineRedpacketTime == kOnlineRedSeconds) {
        OpenRedPacket(GlobalEnum::AdsType::Bubble, "在线红包");
    }
}

void GameBtnPanel::OnBubbleFinish() {
    // The count must be cleared first, because StartOnlineTimer returns at once while it is not 0.
    m_lineRedpacketTime = 0;
    StartOnlineTimer();
}

// ---- piggy-bank countdown

void GameBtnPanel::PiggyBankTick() {
    --m_PiggyBankTimeSpan;
    // At 0 the text still shows the zero; the tick after it gives -1, which becomes 86399, so the
    // countdown rolls over without asking for the date again.
    if (m_PiggyBankTimeSpan < 0) {
        // Past midnight the next one is a day away.
        m_PiggyBankTimeSpan += 86400;
    }
    EventManager::OnPiggyBankCountDown().BroadCastEvent(hud::CountDownText(m_PiggyBankTimeSpan));
}

void GameBtnPanel::SetPiggyBanlkText(const std::string& text) {
    if (GameBtnPanelCtrl* ctrl = Ctrl()) {
        ctrl->PiggyBanlkText->SetText(text);
    }
}

// ---- novice hints

void GameBtnPanel::SetNovice() {
    if (GameBtnPanelCtrl* ctrl = Ctrl()) {
        // The very first call of the installation shows the mark and the next one hides it, since
        // isNovice answers true just once. Opening the panel therefore lights it, and the first
        // tap on the picture puts it out. The flag is read inside the view test, so a call without
        // a view does not waste it.
        ToolsUi::SetShown(ctrl->objNovice, isNovice());
    }
}

void GameBtnPanel::SetNoviceTX() {
    if (GameBtnPanelCtrl* ctrl = Ctrl()) {
        // Works like SetNovice with a flag of its own: the first call lights the mark, later calls
        // put it out.
        ToolsUi::SetShown(ctrl->objNoviceTX, isNoviceTX());
    }
}

void GameBtnPanel::OnClickSX() {
    SetNoviceTX();
}

void GameBtnPanel::NewPlayerGuide() {
    SetNovice();
}

void GameBtnPanel::NewPlayerPacket() {
    // OpenNoviceRedPacket checks that the free packet is still due; its close goes on with the
    // pop-up order.
    if (isNoviceNewRed()) {
        // The flag was used up by the test above, so this path offers the packet once even if it
        // does not open.
        OpenNoviceRedPacket();
    }
    SetNovice();
}

// ---- buttons

void GameBtnPanel::OnWithdrawBtn() {
    // If the mark was lit before, this call hides it. If this is the first read, it lights the
    // mark and the second call below hides it again, so with a view present the mark ends up off
    // either way.
    SetNoviceTX();
    OpenMyPursePanel();
    SetNoviceTX();
}

void GameBtnPanel::OnSettingBtn() {
    OpenSettingPanel();
}

void GameBtnPanel::OnPiggyBanlkBtn() {
    OpenPiggyBankPanel("manual");
}

void GameBtnPanel::OnSinginBtn() {
    OpenDailyDividendsPanel(GlobalEnum::AdsType::Task, "每日分红");
}

void GameBtnPanel::OnTaskBtn() {
    OpenTaskPanel();
}

void GameBtnPanel::OnMineBtn() {
    // Stays null when no paint screen is installed or it has no current picture; the mine panel
    // then opens without one. The camera is saved only when there is a picture for it to belong
    // to.
    MainItemData* picture = nullptr;
    if (PaintRootPort::IsInstalled()) {
        PaintRootPort& paint = PaintRootPort::Current();
        picture = paint.CurrentItem();
        if (picture) {
            paint.SaveCamera();
        }
    }
    OpenMinePanel(picture);
}

void GameBtnPanel::OnShowMainPanelBotoomBtn(bool) {
    if (GameBtnPanelCtrl* ctrl = Ctrl()) {
        // The argument is ignored: the button stays hidden whichever value the event carries.
        ToolsUi::SetShown(ctrl->MineBtn->node(), false);
    }
}

void GameBtnPanel::TestBtnOnline() {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Text that does not start with a number gives 0 and leaves the count as it was; a negative
    // number lowers it.
    const int added = std::atoi(ctrl->TestInputField->text().c_str());
    // A reference, so the addition changes the player's data itself. The level and hints on screen
    // follow at the next refresh.
    int& finished = PlayerDataMgr::Instance().m_UserGameContentTwo.totalFinishNum;
    finished += added;
    Tools::Debug(Color::Normal, "当前涂色张数：" + Tools::ObjToStr(finished));
}

// ---- closing

void GameBtnPanel::Close(engine::Action callBack) {
    GameBtnPanelCtrl* ctrl = Ctrl();
    // With nothing to close the callback still runs, so a caller that chains its next step on it
    // is not left waiting.
    if (!ctrl || !m_shown) {
        if (callBack) {
            callBack();
        }
        return;
    }
    // Cleared before the callback is handed on, so a Close called from inside it takes the early
    // return above.
    m_shown = false;
    UIBasePanel::Close(std::move(callBack));
    // The stay is cut to whole seconds: 59.8 is reported as 59.
    MD::pageview_end("home", static_cast<int>(engine::Time::Current().time - beginTime));
    if (TimeMgr* timer = TimeMgr::Instance()) {
        // Just the countdown stops here, as OnOpen sets it anew. OnlineTick is left in place, so
        // time towards the packet goes on counting while the panel is closed.
        timer->RemoveTask(engine::Action::Bind<&GameBtnPanel::PiggyBankTick>(this));
    }
    AttachButtons(false);
    ctrl->RemoveAllListener();
}
