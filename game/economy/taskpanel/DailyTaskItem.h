#pragma once
// One daily-task row: today's progress towards its goal, claimable once a day.

#include "game/economy/taskpanel/TaskRow.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"

class DailyTaskItem : public TaskRow {
public:
    TaskItemData m_ItemData;

    void OnInit(const TaskItemData& data);
    // Claimed today: received with a full bar; else the progress and `Get` or `GoTo`.
    void RefreshDailyItem();
    // The confirmed claim: marked claimed today, refreshed, the red point updated.
    void OnRefreshItem();

    int Index() const override { return m_ItemData.index; }
    const char* Kind() const override { return "DailyTaskItem"; }
    void OnGetBtnClick(PointerEventData& data) override;
    void OnGoToBtnClick(PointerEventData& data) override;
    void OnReceivedBtnClick(PointerEventData& data) override;
};
