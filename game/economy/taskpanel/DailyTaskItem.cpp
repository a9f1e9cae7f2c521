/*
 * Runs one daily-task row, choosing between claimed, claimable and still in progress from the
 * day's stored data, and handles its buttons. A claim tap hands the index to the data manager and
 * then to onClaim; OnRefreshItem completes it after the confirmation by marking the task and
 * redrawing.
 */
#include "game/economy/taskpanel/DailyTaskItem.h"

#include "game/analytics/CAnalytics.h"
#include "game/economy/CZelmor.h"
#include "game/economy/daily/Daily.h"
#include "game/framework/events/EventManager.h"
#include "game/net/NetTips.h"

void DailyTaskItem::OnInit(const TaskItemData& data) {
    BindView();
    // A row on a hidden page starts only when shown; its buttons work from the first showing.
    AttachButtons(true);
    m_ItemData = data;
    m_ItemTitleText->SetText(data.title);
    RefreshDailyItem();
}

void DailyTaskItem::RefreshDailyItem() {
    BindView();
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    const int index = m_ItemData.index;
    const int goal = m_ItemData.completeNum;
    const std::vector<int>& claimed = tasks.DailyTaskState();
    // The list holds 1 for a claimed task. An index outside it counts as unclaimed, so the row
    // falls back to its progress.
    const bool claimedToday = index >= 0 && index < static_cast<int>(claimed.size()) &&
                              claimed[static_cast<std::size_t>(index)] == 1;
    if (claimedToday) {
        SetState(TaskItemState::Received);
        SetTextNum(goal, goal, 1.0f);
    } else {
        const int progress = TaskPanelDataMgr::DailyProgress(index);
        const float fraction = Fraction(progress, goal);
        SetTextNum(progress, goal, fraction);
        SetState(fraction >= 1.0f ? TaskItemState::Get : TaskItemState::GoTo);
    }
    // Reports the state just set above, so it has to stay after both branches.
    tasks.OnSetDailyTaskComplete(index, m_State);
}

void DailyTaskItem::OnRefreshItem() {
    // Marked before the refresh, which would otherwise find the task unclaimed and offer it again;
    // the red point then reads the new row state.
    TaskPanelDataMgr::Instance().OnChangeDailyTaskState(m_ItemData.index);
    RefreshDailyItem();
    EventManager::OnDailyTaskRedPoint().BroadCastEvent();
}

void DailyTaskItem::OnGetBtnClick(PointerEventData&) {
    if (m_State != TaskItemState::Get) {
        return;
    }
    CZelmor::SetPlayADBtnType("task");
    CAnalytics::Instance().OnTaskGet(m_ItemData.index);
    // Must come before onClaim: the panel takes the index from the data manager, not from the
    // callback's argument.
    TaskPanelDataMgr::Instance().OnSetDailyIndex(m_ItemData.index);
    if (onClaim) {
        onClaim(m_ItemData.index);
    }
}

void DailyTaskItem::OnGoToBtnClick(PointerEventData&) {
    CAnalytics::Instance().OnTaskClick(m_ItemData.index);
    const int index = m_ItemData.index;
    // Index 1 opens the daily panel, and 2 to 5 close the task panel if a callback is set. Other
    // indexes are just reported to analytics.
    if (index == 1) {
        OpenDailyPanel("task");
    } else if (index >= 2 && index <= 5 && closePanel) {
        closePanel();
    }
}

void DailyTaskItem::OnReceivedBtnClick(PointerEventData&) {
    NetTips::ShowTextTip("今天已领取过了哦");
}
