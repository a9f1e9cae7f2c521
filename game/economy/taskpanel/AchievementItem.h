#pragma once
// One achievement row: lifetime progress towards the goal of its current stage; each claimed
// goal moves it to the next, and the last goal shows it as done.

#include "game/economy/taskpanel/TaskRow.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"

class AchievementItem : public TaskRow {
public:
    AchieveItem m_ItemData;
    int m_CurCompleteIndex = 0;
    int m_CurCompleteNeedNum = 0;

    void OnInit(const AchieveItem& data);
    void RefreshDailyItem();
    // The confirmed claim: the next stage, refreshed, the red point updated.
    void OnRefreshItem();

    int Index() const override { return m_ItemData.index; }
    const char* Kind() const override { return "AchievementItem"; }
    void OnGetBtnClick(PointerEventData& data) override;
    void OnGoToBtnClick(PointerEventData& data) override;
    void OnReceivedBtnClick(PointerEventData& data) override;

    // The title with every "x" replaced by the goal.
    static std::string TitleFor(const std::string& title, int goal);
};
