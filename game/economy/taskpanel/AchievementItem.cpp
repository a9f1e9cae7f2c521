/*
 * Runs one achievement row: it turns the stored stage and the lifetime progress into a title, a
 * bar and a button state, and handles the row's three buttons. A claim takes two steps. The tap
 * stores the row's index in the data manager and calls onClaim; once the claim is confirmed,
 * OnRefreshItem advances the stage and redraws from the stored data.
 */
#include "game/economy/taskpanel/AchievementItem.h"

#include "game/analytics/CAnalytics.h"
#include "game/economy/CZelmor.h"
#include "game/economy/daily/Daily.h"
#include "game/economy/piggy/PiggyBank.h"
#include "game/framework/events/EventManager.h"
#include "game/net/NetTips.h"

// Works byte by byte and matches the lowercase letter wherever it stands, even inside a word; "Win
// x games" with goal 20 becomes "Win 20 games".
std::string AchievementItem::TitleFor(const std::string& title, int goal) {
    std::string text;
    const std::string number = std::to_string(goal);
    for (char c : title) {
        if (c == 'x') {
            text += number;
        } else {
            text += c;
        }
    }
    return text;
}

void AchievementItem::OnInit(const AchieveItem& data) {
    BindView();
    // A row on a hidden page starts only when shown; its buttons work from the first showing.
    AttachButtons(true);
    m_ItemData = data;
    RefreshDailyItem();
}

void AchievementItem::RefreshDailyItem() {
    BindView();
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    const int index = m_ItemData.index;
    const std::vector<int>& stages = tasks.AchieveState();
    // An index outside the stored list counts as stage 0.
    const int stage = index >= 0 && index < static_cast<int>(stages.size())
                          ? stages[static_cast<std::size_t>(index)]
                          : 0;
    // With goals 10, 50 and 100, stage 0 works towards 10 and stage 1 towards 50. Stage 2 shows
    // the row as received, with 100 in its title.
    const std::vector<int>& goals = m_ItemData.completeNum;
    m_CurCompleteIndex = stage;
    if (goals.empty()) {
        // Nothing to reach: shown as done.
        m_CurCompleteNeedNum = 0;
        SetState(TaskItemState::Received);
    } else if (stage >= 0 && stage < static_cast<int>(goals.size()) - 1) {
        const int goal = goals[static_cast<std::size_t>(stage)];
        const int progress = TaskPanelDataMgr::AchieveProgress(index);
        const float fraction = Fraction(progress, goal);
        m_CurCompleteNeedNum = goal;
        SetTextNum(progress, goal, fraction);
        SetState(fraction >= 1.0f ? TaskItemState::Get : TaskItemState::GoTo);
    } else {
        m_CurCompleteNeedNum = goals.back();
        SetState(TaskItemState::Received);
    }
    m_ItemTitleText->SetText(TitleFor(m_ItemData.title, m_CurCompleteNeedNum));
    // Must follow SetState, since it hands the new m_State to the data manager.
    tasks.OnChangeAchieveCommpleteState(index, m_State);
}

void AchievementItem::OnRefreshItem() {
    // The stage moves first because the refresh reads it back, and the red point comes last
    // because it looks at the refreshed row.
    TaskPanelDataMgr::Instance().OnChangeAchieveState(m_ItemData.index);
    RefreshDailyItem();
    EventManager::OnAchievementRedPoint().BroadCastEvent();
}

void AchievementItem::OnGetBtnClick(PointerEventData&) {
    if (m_State != TaskItemState::Get) {
        return;
    }
    CZelmor::SetPlayADBtnType("task");
    CAnalytics::Instance().OnAchieveGet(m_ItemData.index);
    // Stored before onClaim, because the panel reads the index back from the data manager when the
    // confirmation arrives.
    TaskPanelDataMgr::Instance().OnSetAchieveIndex(m_ItemData.index);
    if (onClaim) {
        onClaim(m_ItemData.index);
    }
}

void AchievementItem::OnGoToBtnClick(PointerEventData&) {
    CAnalytics::Instance().OnAchieveClick(m_ItemData.index);
    switch (m_ItemData.index) {
        case 0:
            OpenDailyPanel("achieve");
            break;
        case 1:
            OpenPiggyBankPanel("achieve");
            break;
        // These goals are not reached on a panel of their own, so the task panel just closes.
        case 2:
        case 3:
        case 4:
        case 5:
            if (closePanel) {
                closePanel();
            }
            break;
        default:
            break;
    }
}

void AchievementItem::OnReceivedBtnClick(PointerEventData&) {
    NetTips::ShowTextTip("已经全部完成了。");
}
