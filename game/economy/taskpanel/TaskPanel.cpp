/*
 * Runs the two-tab task panel: it fills the rows from the configured tasks, switches tabs, keeps
 * the red points current and takes claims through a rewarded video. A row's claim callback leads
 * to Claim, which allows one pending claim at a time and asks for the video. The answer arrives
 * later as an event, and the refresh handlers then record the claim through the row, or directly
 * in the data manager if the panel has closed. For that reason the claim listeners can outlive a
 * close, while the other listeners and taps end with it.
 */
#include "game/economy/taskpanel/TaskPanel.h"

#include <algorithm>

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

using EndPos = GlobalEnum::AppEndPos;
using State = GlobalEnum::TaskItemState;

template <auto Method>
PointerHandler Tap(TaskPanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

// Collects the rows among the direct children, in child order. That order matters: the position in
// the list picks the task definition and is matched with the claimed index. Children without the
// row component are skipped.
template <class Row>
std::vector<Row*> RowsUnder(engine::Node* list) {
    std::vector<Row*> rows;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        if (auto* row = list->GetChild(i)->GetComponent<Row>()) {
            rows.push_back(row);
        }
    }
    return rows;
}

template <class Row>
bool AnyClaimable(const std::vector<Row*>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const Row* row) {
        // Rows without a definition are hidden by the Show methods, and activeSelf keeps a state
        // left in them from lighting the red point.
        return row->node()->activeSelf() && row->State() == State::Get;
    });
}

}  // namespace

void TaskPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Button;
    using engine::ui::Image;
    using engine::ui::Text;
    DailyTaskBtn = view.Require<Button>("DailyTaskBtn");
    AchievementBtn = view.Require<Button>("AchievementBtn");
    DailySecelted = view.RequireNode("DailySecelted");
    DailyNotSecelted = view.RequireNode("DailyNotSecelted");
    AchievementSecelted = view.RequireNode("AchievementSecelted");
    AchievementNotSecelted = view.RequireNode("AchievementNotSecelted");
    DailyTaskText = view.Require<Text>("DailyTaskText");
    AchievementText = view.Require<Text>("AchievementText");
    SeceltedColor = view.Require<Image>("SeceltedColor");
    NotSeceltedColor = view.Require<Image>("NotSeceltedColor");
    DailyTaskPanel = view.RequireNode("DailyTaskPanel");
    AchievementPanel = view.RequireNode("AchievementPanel");
    TaskRedPoint = view.RequireNode("TaskRedPoint");
    AchievementRedPoint = view.RequireNode("AchievementRedPoint");
    CloseBtn = view.Require<Button>("CloseBtn");
    BottomBtn = view.Require<Button>("BottomBtn");
    DailyTaskItemList = RowsUnder<DailyTaskItem>(view.RequireNode("DailyTaskItemList"));
    AchievementItemList = RowsUnder<AchievementItem>(view.RequireNode("AchievementItemList"));
}

TaskPanel::TaskPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::TaskPanel), std::move(param)) {
    // Done in the constructor, so the task kinds are registered before this panel is opened.
    RegisterTaskKinds();
}

// Covers a panel destroyed while open or with a claim still waiting: the claim events and the
// timer both hold handlers bound to this object and must let go of it.
TaskPanel::~TaskPanel() {
    ListenForClaims(false);
    // The timer manager may already be gone here, so it is checked, unlike in OnOpen and Close.
    if (TimeMgr* timer = TimeMgr::Instance()) {
        timer->RemoveTask(engine::Action::Bind<&TaskPanel::ShowCloseBtn>(this));
    }
}

TaskPanelCtrl* TaskPanel::Ctrl() const {
    // Gives null when there is no controller or it is of another kind, which is why the callers
    // check before use.
    return dynamic_cast<TaskPanelCtrl*>(mCtrlBase.Get());
}

void TaskPanel::OnOpen(UIOpenParam param) {
    // A second open while shown is ignored, so taps, listeners and the timer are not set up twice.
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    TaskPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_shown = true;
    // A video closed early never answers: a new opening may claim again.
    m_pending = Pending::None;
    // Read once, before the tabs are first drawn, because SetTabLabel then writes 0 to one of the
    // labels. Taking the larger value works whichever label was built with the outline: 0 and 2
    // give 2.
    if (!m_labelOutlineKept) {
        m_labelOutlineKept = true;
        m_labelOutline = std::max(ctrl->DailyTaskText->outline, ctrl->AchievementText->outline);
    }
    const int finished = PlayerDataMgr::Instance().TotalFinishNum();
    m_beginTime = engine::Time::Current().time;
    MD::pageview_open("task", finished);
    MD::reward_location("renwu", finished);
    UIEvent::BindClicks(
        {{ctrl->CloseBtn->node(), Tap<&TaskPanel::OnCloseBtnClick>(this)},
         {ctrl->BottomBtn->node(), Tap<&TaskPanel::OnCloseBtnClick>(this)},
         {ctrl->DailyTaskBtn->node(), Tap<&TaskPanel::OnDailyTaskBtnClick>(this)},
         {ctrl->AchievementBtn->node(), Tap<&TaskPanel::OnAchievementBtnClick>(this)}},
        true);
    ListenForClaims(true);
    // Handed to the controller, so RemoveAllListener in Close ends these two, whereas the claim
    // listeners are held separately in m_claimReleases.
    ctrl->AutoRelease(EventManager::OnDailyTaskRedPoint().Subscribe(
        engine::Action::Bind<&TaskPanel::OnDailyTaskRedPoint>(this)));
    ctrl->AutoRelease(EventManager::OnAchievementRedPoint().Subscribe(
        engine::Action::Bind<&TaskPanel::OnAchievementRedPoint>(this)));
    // The callbacks are set before the Show calls below initialise the rows. Both lists share
    // Claim and differ in the kind they pass, which decides the video and the answer that is
    // accepted.
    for (TaskRow* row : ctrl->DailyTaskItemList) {
        row->onClaim = [this](int index) { Claim(Pending::Daily, index); };
        row->closePanel = [this] { Close(); };
    }
    for (TaskRow* row : ctrl->AchievementItemList) {
        row->onClaim = [this](int index) { Claim(Pending::Achieve, index); };
        row->closePanel = [this] { Close(); };
    }
    // CloseBtn appears after ShowCloseBtnTime. BottomBtn has the same handler and is not hidden
    // here, so the panel can be closed before that.
    ToolsUi::SetShown(ctrl->CloseBtn->node(), false);
    TimeMgr::Instance()->AddTask(GameConfig::ShowCloseBtnTime, false,
                                 engine::Action::Bind<&TaskPanel::ShowCloseBtn>(this));
    // Both tabs are filled on opening, so both red points are right from the start. The daily one
    // comes second because the last call decides which tab stays visible.
    ShowAchievementPanel();
    ShowDailyPanel();
    CZelmor::Instance().OnShowBanner();
}

void TaskPanel::ShowCloseBtn() {
    // The timer may fire when the panel is no longer shown or has no controller, and then nothing
    // happens.
    if (TaskPanelCtrl* ctrl = Ctrl(); ctrl && m_shown) {
        ToolsUi::SetShown(ctrl->CloseBtn->node(), true);
    }
}

// Colour and outline are separate choices. The colour is copied from one of two images in the
// view, so it is changed there and not in code.
void TaskPanel::SetTabLabel(engine::ui::Text* label, bool selectedLook, bool outline) {
    TaskPanelCtrl* ctrl = Ctrl();
    label->color = selectedLook ? ctrl->SeceltedColor->color : ctrl->NotSeceltedColor->color;
    label->outline = outline ? m_labelOutline : 0.0f;
}

void TaskPanel::SetPanelType(int type) {
    TaskPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_type = type;
    // Tweens on both labels are stopped before SetTabLabel writes their new look below.
    engine::tween::Kill(ctrl->DailyTaskText->node());
    engine::tween::Kill(ctrl->AchievementText->node());
    const bool daily = type == 1;
    const bool achieve = type == 2;
    ToolsUi::SetShown(ctrl->DailySecelted, daily);
    ToolsUi::SetShown(ctrl->DailyNotSecelted, !daily);
    ToolsUi::SetShown(ctrl->AchievementSecelted, achieve);
    ToolsUi::SetShown(ctrl->AchievementNotSecelted, !achieve);
    ToolsUi::SetShown(ctrl->DailyTaskPanel, daily);
    ToolsUi::SetShown(ctrl->AchievementPanel, achieve);
    // The label of the open tab takes the NotSeceltedColor colour without an outline, and the
    // other label takes SeceltedColor with it.
    if (daily) {
        SetTabLabel(ctrl->DailyTaskText, false, false);
        SetTabLabel(ctrl->AchievementText, true, true);
        // Moved to the end of its siblings, so the open tab's button is drawn over the other one.
        ctrl->DailyTaskBtn->node()->SetAsLastSibling();
        // The position of the tab being left is closed before the new one is added. On opening,
        // the achievement position is therefore added first and then replaced by the daily one.
        EventManager::OnCloseEndPosByName().BroadCastEvent(EndPos::Achievement_task);
        EventManager::OnAddEndPos().BroadCastEvent(EndPos::Daily_task);
    } else if (achieve) {
        SetTabLabel(ctrl->DailyTaskText, true, true);
        SetTabLabel(ctrl->AchievementText, false, false);
        ctrl->AchievementBtn->node()->SetAsLastSibling();
        EventManager::OnCloseEndPosByName().BroadCastEvent(EndPos::Daily_task);
        EventManager::OnAddEndPos().BroadCastEvent(EndPos::Achievement_task);
    }
}

void TaskPanel::ShowDailyPanel() {
    TaskPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Runs before the rows are initialised, so their page is already visible when OnInit binds
    // their views and buttons.
    SetPanelType(1);
    const auto& config = TaskPanelDataMgr::Instance().DailyTaskConfig();
    for (std::size_t i = 0; i < ctrl->DailyTaskItemList.size(); ++i) {
        DailyTaskItem* row = ctrl->DailyTaskItemList[i];
        // Rows beyond the definitions stay hidden.
        ToolsUi::SetShown(row->node(), i < config.size());
        // With 6 rows in the view and 4 definitions, rows 0 to 3 are initialised and rows 4 and 5
        // are hidden. Definitions beyond the number of rows get no row.
        if (i < config.size()) {
            row->OnInit(config[i]);
        }
    }
    // Last, because it reads the states that OnInit has just given the rows.
    OnDailyTaskRedPoint();
}

// Fills its page in the same way as ShowDailyPanel, from the achievement definitions, and ends
// with its own red point.
void TaskPanel::ShowAchievementPanel() {
    TaskPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    SetPanelType(2);
    const auto& config = TaskPanelDataMgr::Instance().AchieveConfig();
    for (std::size_t i = 0; i < ctrl->AchievementItemList.size(); ++i) {
        AchievementItem* row = ctrl->AchievementItemList[i];
        ToolsUi::SetShown(row->node(), i < config.size());
        if (i < config.size()) {
            row->OnInit(config[i]);
        }
    }
    OnAchievementRedPoint();
}

void TaskPanel::OnDailyTaskBtnClick(PointerEventData&) {
    CAnalytics::Instance().task_reward_location("Task");
    CAnalytics::Instance().OnTaskClick_2("daily_task");
    ShowDailyPanel();
}

void TaskPanel::OnAchievementBtnClick(PointerEventData&) {
    CAnalytics::Instance().task_reward_location("Achieve");
    CAnalytics::Instance().OnTaskClick_2("achievement_task");
    ShowAchievementPanel();
}

void TaskPanel::Claim(Pending kind, int index) {
    (void)index;  // remembered by the row in the data manager
    if (!m_shown || m_pending != Pending::None) {
        // One video per claim: a second tap while it plays or is confirmed asks for nothing.
        return;
    }
    // Set before the video is requested, so an answer that arrives during the call is already
    // expected. The callback passed is empty; the result comes through the events that
    // ListenForClaims subscribes to.
    m_pending = kind;
    CZelmor::Instance().OnShowRewardVideo(
        kind == Pending::Daily ? GlobalEnum::AdsType::Task : GlobalEnum::AdsType::Achieve, {});
}

void TaskPanel::OnRefreshDailyItem() {
    if (m_pending != Pending::Daily) {
        return;  // a repeated or unasked confirmation changes nothing
    }
    // Cleared before the claim is recorded, so a second confirmation stops at the check above and
    // cannot count twice.
    m_pending = Pending::None;
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    const int index = tasks.CurDailyClickIndex();
    TaskPanelCtrl* ctrl = Ctrl();
    // An open panel lets the row record the claim and redraw itself. Otherwise the claim is just
    // recorded, and the next opening draws the rows from the stored state. Each path records it
    // once.
    if (m_shown && ctrl && index >= 0 && index < static_cast<int>(ctrl->DailyTaskItemList.size())) {
        ctrl->DailyTaskItemList[static_cast<std::size_t>(index)]->OnRefreshItem();
    } else {
        tasks.OnChangeDailyTaskState(index);
    }
    // Close left the listeners in place for this answer; with the panel still closed, they have
    // done their work.
    if (!m_shown) {
        ListenForClaims(false);
    }
}

// The achievement side of the same procedure. Recording a claim here moves the stage forward, so a
// confirmation handled twice would skip a goal; the pending check prevents that.
void TaskPanel::OnRefreshAchieveItem() {
    if (m_pending != Pending::Achieve) {
        return;
    }
    m_pending = Pending::None;
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    const int index = tasks.CurAchieveClickIndex();
    TaskPanelCtrl* ctrl = Ctrl();
    if (m_shown && ctrl && index >= 0 &&
        index < static_cast<int>(ctrl->AchievementItemList.size())) {
        ctrl->AchievementItemList[static_cast<std::size_t>(index)]->OnRefreshItem();
    } else {
        tasks.OnChangeAchieveState(index);
    }
    if (!m_shown) {
        ListenForClaims(false);
    }
}

void TaskPanel::OnDailyTaskRedPoint() {
    TaskPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Worked out from the row states, not from stored data, so it must run after the rows are
    // refreshed. The same result goes to the tab's own red point and to listeners elsewhere.
    const bool claimable = AnyClaimable(ctrl->DailyTaskItemList);
    ToolsUi::SetShown(ctrl->TaskRedPoint, claimable);
    EventManager::OnShowTaskRedIcon().BroadCastEvent(claimable);
}

void TaskPanel::OnAchievementRedPoint() {
    TaskPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    const bool claimable = AnyClaimable(ctrl->AchievementItemList);
    ToolsUi::SetShown(ctrl->AchievementRedPoint, claimable);
    EventManager::OnShowTaskRedIcon().BroadCastEvent(claimable);
}

void TaskPanel::ListenForClaims(bool listen) {
    // Subscribes only when nothing is held. A panel reopened while an earlier claim kept its
    // listeners goes on with that pair, so one confirmation does not reach the handler twice.
    if (listen && m_claimReleases.empty()) {
        m_claimReleases.push_back(EventManager::OnRefreshDailyTaskItem().Subscribe(
            engine::Action::Bind<&TaskPanel::OnRefreshDailyItem>(this)));
        m_claimReleases.push_back(EventManager::OnRefreshAchievementItem().Subscribe(
            engine::Action::Bind<&TaskPanel::OnRefreshAchieveItem>(this)));
    } else if (!listen) {
        // Each subscription is released before the list is emptied; the empty list is what allows
        // the next subscription.
        for (const auto& release : m_claimReleases) {
            release->Release();
        }
        m_claimReleases.clear();
    }
}

void TaskPanel::OnCloseBtnClick(PointerEventData&) {
    Close();
}

// Undoes the hiding of CloseBtn in OnOpen, for a panel closed before the timer had shown the
// button.
void TaskPanel::ResetPanel() {
    if (TaskPanelCtrl* ctrl = Ctrl()) {
        ToolsUi::SetShown(ctrl->CloseBtn->node(), true);
    }
}

// Ends the visit once. The controller is fetched before the base close because the taps and
// listeners are still removed through it afterwards.
void TaskPanel::Close(engine::Action callBack) {
    TaskPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    m_shown = false;
    // A timer left running would otherwise show the close button too early in a quick reopening.
    TimeMgr::Instance()->RemoveTask(engine::Action::Bind<&TaskPanel::ShowCloseBtn>(this));
    CZelmor::Instance().OnHideBanner();
    UIBasePanel::Close(std::move(callBack));
    MD::pageview_end("task", static_cast<int>(engine::Time::Current().time - m_beginTime));
    // Must name the same buttons and handlers as the table in OnOpen; a button added there has to
    // be added here too.
    UIEvent::BindClicks(
        {{ctrl->CloseBtn->node(), Tap<&TaskPanel::OnCloseBtnClick>(this)},
         {ctrl->BottomBtn->node(), Tap<&TaskPanel::OnCloseBtnClick>(this)},
         {ctrl->DailyTaskBtn->node(), Tap<&TaskPanel::OnDailyTaskBtnClick>(this)},
         {ctrl->AchievementBtn->node(), Tap<&TaskPanel::OnAchievementBtnClick>(this)}},
        false);
    ctrl->RemoveAllListener();
    // A video still to be confirmed keeps its listeners until the answer records the claim.
    if (m_pending == Pending::None) {
        ListenForClaims(false);
    }
}
