/*
 * Drives the daily sign-in panel from opening to close, with the player data deciding what is
 * shown. OnOpen stores the view's colours, subscribes to the video confirmation, draws the cells
 * and lets OnCheckIn pick the lit or grey look. A tap on the sign-in button asks for a video; the
 * sign-in itself is recorded later, in OnRefreshDailyItem, when the confirmation event comes.
 * m_shown guards the taps and the close, while m_claimPending decides whether the confirmation
 * listener outlives a close, which is why that listener is held apart from the subscriptions
 * handed to the controller.
 */
#include "game/economy/daily/DailyPanel.h"

#include "engine/core/Time.h"
#include "engine/tween/NodeTweens.h"
#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/economy/CZelmor.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"

namespace {

using Type = GlobalEnum::DailyItemType;

// Attach and detach both build their handler here, from the same method and panel, so that the one
// taken off matches the one put on.
template <auto Method>
PointerHandler Tap(DailyPanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

}  // namespace

void DailyPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    CloseBtn = view.Require<engine::ui::Button>("CloseBtn");
    CheckBtn = view.Require<engine::ui::Button>("CheckBtn");
    imgAd = view.Require<engine::ui::Image>("imgAd");
    TextTitle = view.Require<engine::ui::Text>("TextTitle");
    CheckAnim = view.RequireNode("CheckAnim");
    Gray = view.Require<engine::ui::Image>("Gray");
    DailyItemList = view.RequireNode("DailyItemList");
    Items.clear();
    for (std::size_t i = 0; i < DailyItemList->childCount(); ++i) {
        if (auto* item = DailyItemList->GetChild(i)->GetComponent<DailyItem>()) {
            // The count so far is the index, so children without a DailyItem leave no gap: cell,
            // ornament, cell gives 0 and 1. CellState compares this index with the signed days.
            item->index = static_cast<int>(Items.size());
            Items.push_back(item);
        }
    }
}

DailyPanel::DailyPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::DailyPanel), std::move(param)) {
    RegisterDailyKinds();
}

DailyPanel::~DailyPanel() {
    // The listener and the timer task both hold this panel's address, so both must go before the
    // object does, even if Close never ran.
    ListenForClaim(false);
    if (TimeMgr* timer = TimeMgr::Instance()) {
        timer->RemoveTask(engine::Action::Bind<&DailyPanel::ShowCloseBtn>(this));
    }
}

// Null while there is no controller or it is of another kind. ShowCells, StartCheckAnim and
// AttachCheck use the result unchecked, so their callers must have tested it.
DailyPanelCtrl* DailyPanel::Ctrl() const {
    return dynamic_cast<DailyPanelCtrl*>(mCtrlBase.Get());
}

// With 3 signed days, cells 0 to 2 are CheckedIn. Cell 3 is CanSignIn until today is signed, then
// CanNoSignIn like the cells after it.
DailyItem::Type DailyPanel::CellState(int i, int checkinDays, bool signedToday) {
    if (i < checkinDays) {
        return Type::CheckedIn;
    }
    return i == checkinDays && !signedToday ? Type::CanSignIn : Type::CanNoSignIn;
}

void DailyPanel::OnOpen(UIOpenParam param) {
    // A second opening while shown is dropped whole, together with the actions in its param.
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    DailyPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_shown = true;
    // A video closed early never answers: a new opening may ask again.
    m_claimPending = false;
    m_Param = std::dynamic_pointer_cast<DailyPanelParam>(param);
    // A null param, or one of another type, fails the cast and is replaced, so the code below can
    // use m_Param unchecked.
    if (!m_Param) {
        m_Param = std::make_shared<DailyPanelParam>("manual");
    }
    // Must come before OnCheckIn, which may grey the very colours being stored here.
    KeepLook();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    beginTime = engine::Time::Current().time;
    MD::pageview_open("report", player.TotalFinishNum());
    MD::reward_location("qiandao", player.TotalFinishNum());
    ListenForClaim(true);
    ctrl->AutoRelease(EventManager::OnDailPanelCheckIn().Subscribe(
        engine::Action::Bind<&DailyPanel::OnCheckIn>(this)));
    UIEvent::BindClicks({{ctrl->CloseBtn->node(), Tap<&DailyPanel::OnCloseBtnClick>(this)}}, true);
    AttachCheck(true);
    ShowCells();
    // Runs after AttachCheck(true) because it takes the sign-in handler off again when today is
    // already signed, and after m_shown is set because the pulse needs it.
    OnCheckIn();
    ToolsUi::SetShown(ctrl->CloseBtn->node(), false);
    TimeMgr::Instance()->AddTask(GameConfig::ShowCloseBtnTime, false,
                                 engine::Action::Bind<&DailyPanel::ShowCloseBtn>(this));
    CAnalytics::Instance().OnDailyCheckInShow();
    CZelmor::Instance().OnShowBanner();
    // Taken out of the param before the call, so a param object used for another opening does not
    // run the same action twice.
    if (engine::Action open = std::move(m_Param->OpenAction)) {
        m_Param->OpenAction = {};
        open();
    }
    CAnalytics::Instance().task_reward_location("Daily");
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Checkin);
}

void DailyPanel::KeepLook() {
    DailyPanelCtrl* ctrl = Ctrl();
    // Stores once per panel: on a later opening the view could still be grey, and that grey would
    // be kept as the original look.
    if (m_lookKept || !ctrl) {
        return;
    }
    m_lookKept = true;
    m_checkColor = ctrl->CheckBtn->node()->GetComponent<engine::ui::Image>()->color;
    m_adColor = ctrl->imgAd->color;
}

void DailyPanel::ShowCells() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const int days = player.m_UserGameContentTwo.checkinDays;
    const bool signedToday = player.isTodayCheck();
    for (DailyItem* item : Ctrl()->Items) {
        item->ShowItem(CellState(item->index, days, signedToday));
    }
}

void DailyPanel::ShowCloseBtn() {
    // Called by the timer, so the panel may have closed since the task was added.
    if (DailyPanelCtrl* ctrl = Ctrl(); ctrl && m_shown) {
        ToolsUi::SetShown(ctrl->CloseBtn->node(), true);
    }
}

// The old tween is killed and the scale put back to 1 first, so repeated calls neither stack
// tweens nor start from a half-grown size. The pulse goes from 1 to 1.08 in 0.6 s and back in
// another 0.6 s.
void DailyPanel::StartCheckAnim(bool run) {
    engine::Node* anim = Ctrl()->CheckAnim;
    engine::tween::Kill(anim);
    anim->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (run) {
        engine::tween::Scale(anim, CheckAnimScale, CheckAnimSeconds)
            ->SetLoops(engine::tween::kInfiniteLoops, engine::tween::LoopType::Yoyo)
            .SetEase(engine::tween::Ease::Linear);
    }
}

void DailyPanel::OnCheckIn() {
    DailyPanelCtrl* ctrl = Ctrl();
    // Without the stored colours the lit look could not be painted, so nothing is touched before
    // KeepLook has run.
    if (!ctrl || !m_lookKept) {
        return;
    }
    const bool signedToday = PlayerDataMgr::Instance().isTodayCheck();
    auto* checkImage = ctrl->CheckBtn->node()->GetComponent<engine::ui::Image>();
    checkImage->color = signedToday ? ctrl->Gray->color : m_checkColor;
    ctrl->imgAd->color = signedToday ? ctrl->Gray->color : m_adColor;
    ctrl->TextTitle->outlineColor = signedToday ? SignedTitleOutline() : OpenTitleOutline();
    StartCheckAnim(!signedToday && m_shown);
    if (signedToday) {
        AttachCheck(false);
    }
}

void DailyPanel::AttachCheck(bool attach) {
    DailyPanelCtrl* ctrl = Ctrl();
    UIEvent::BindClicks({{ctrl->CheckBtn->node(), Tap<&DailyPanel::OnCheckBtnClick>(this)}},
                        attach);
}

void DailyPanel::ListenForClaim(bool listen) {
    // Subscribes at most once: a listener that survived a close is reused by the next opening, so
    // one confirmation is not handled twice.
    if (listen && !m_claimRelease) {
        m_claimRelease = EventManager::OnRefreshDailyItem().Subscribe(
            engine::Action::Bind<&DailyPanel::OnRefreshDailyItem>(this));
    } else if (!listen && m_claimRelease) {
        m_claimRelease->Release();
        m_claimRelease.reset();
    }
}

void DailyPanel::OnCheckBtnClick(PointerEventData&) {
    if (!m_shown || m_claimPending || PlayerDataMgr::Instance().isTodayCheck()) {
        return;
    }
    // One video per sign-in: a second tap while it plays or is confirmed asks for nothing.
    m_claimPending = true;
    MD::click_all("checkin ");
    CZelmor::SetPlayADBtnType("report ");
    CZelmor::Instance().OnHideBanner();
    CAnalytics::Instance().OnDailyCheckInClick();
    CZelmor::Instance().OnShowRewardVideo(GlobalEnum::AdsType::Daily, {});
}

void DailyPanel::OnRefreshDailyItem() {
    m_claimPending = false;
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    if (player.isTodayCheck()) {
        // Already recorded today: a second confirmation changes nothing.
        if (!m_shown) {
            ListenForClaim(false);
        }
        return;
    }
    if (m_shown) {
        // Marks the first cell not yet signed and stops, so one confirmation advances the calendar
        // by one day. Needs Items in calendar order.
        for (DailyItem* item : Ctrl()->Items) {
            if (item->ItemType() != Type::CheckedIn) {
                item->ShowItem(Type::CheckedIn);
                break;
            }
        }
    }
    player.OnSetTodayCheck();
    CAnalytics::Instance().OnCheckinTimes();
    CAnalytics::Instance().OnDailyCheckInDone();
    if (!m_shown) {
        ListenForClaim(false);
    }
}

void DailyPanel::OnCloseBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    CZelmor::Instance().OnHideBanner();
    Close();
}

// Puts back the lit look, the resting scale and a visible close button; OnOpen hides that button
// again for its delay.
void DailyPanel::ResetPanel() {
    DailyPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->CloseBtn->node(), true);
    if (m_lookKept) {
        ctrl->CheckBtn->node()->GetComponent<engine::ui::Image>()->color = m_checkColor;
        ctrl->imgAd->color = m_adColor;
        ctrl->TextTitle->outlineColor = OpenTitleOutline();
    }
    engine::tween::Kill(ctrl->CheckAnim);
    ctrl->CheckAnim->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void DailyPanel::Close(engine::Action callBack) {
    DailyPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    // Cleared before the teardown, so a nested Close or a late tap returns at its guard.
    m_shown = false;
    TimeMgr::Instance()->RemoveTask(engine::Action::Bind<&DailyPanel::ShowCloseBtn>(this));
    StartCheckAnim(false);
    UIBasePanel::Close(std::move(callBack));
    // The cast drops the fraction: opened at 100.0 and closed at 112.7 reports 12 seconds.
    MD::pageview_end("report", static_cast<int>(engine::Time::Current().time - beginTime));
    UIEvent::BindClicks({{ctrl->CloseBtn->node(), Tap<&DailyPanel::OnCloseBtnClick>(this)}}, false);
    AttachCheck(false);
    ctrl->RemoveAllListener();
    // A video still to be confirmed keeps its listener until the answer records the sign-in.
    if (!m_claimPending) {
        ListenForClaim(false);
    }
    if (m_Param) {
        // Runs last, when the panel is already torn down and m_shown is false, and is emptied
        // first so that it runs once.
        if (engine::Action closed = std::move(m_Param->CloseAction)) {
            m_Param->CloseAction = {};
            closed();
        }
    }
}
