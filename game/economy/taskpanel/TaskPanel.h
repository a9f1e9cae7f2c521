#pragma once
// The task panel: the daily tasks and the achievements on two tabs, each row claimable for a
// rewarded red packet once its goal is met. A claim plays the video of its kind; the row is
// marked only when the server has confirmed that video, once per claim, even when the panel
// was closed meanwhile.
// May use: the economy bridge, the sign-in and piggy-bank panels, analytics, net tips,
// persistence, game/ui and the framework.

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/taskpanel/AchievementItem.h"
#include "game/economy/taskpanel/DailyTaskItem.h"
#include "game/framework/events/IRelease.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class TaskPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* DailyTaskBtn = nullptr;
    engine::ui::Button* AchievementBtn = nullptr;
    engine::Node* DailySecelted = nullptr;
    engine::Node* DailyNotSecelted = nullptr;
    engine::Node* AchievementSecelted = nullptr;
    engine::Node* AchievementNotSecelted = nullptr;
    engine::ui::Text* DailyTaskText = nullptr;
    engine::ui::Text* AchievementText = nullptr;
    // Their colours are the tab labels' colours.
    engine::ui::Image* SeceltedColor = nullptr;
    engine::ui::Image* NotSeceltedColor = nullptr;
    engine::Node* DailyTaskPanel = nullptr;
    engine::Node* AchievementPanel = nullptr;
    engine::Node* TaskRedPoint = nullptr;
    engine::Node* AchievementRedPoint = nullptr;
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* BottomBtn = nullptr;
    std::vector<DailyTaskItem*> DailyTaskItemList;
    std::vector<AchievementItem*> AchievementItemList;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class TaskPanel : public UIBasePanel {
public:
    explicit TaskPanel(UIOpenParam param);
    ~TaskPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void ResetPanel() override;

    void ShowDailyPanel();
    void ShowAchievementPanel();
    // 1 daily, 2 achievements, 0 neither.
    void SetPanelType(int type);

    void OnDailyTaskBtnClick(PointerEventData& data);
    void OnAchievementBtnClick(PointerEventData& data);
    void OnCloseBtnClick(PointerEventData& data);
    // The server confirmed the video of a daily-task or an achievement claim.
    void OnRefreshDailyItem();
    void OnRefreshAchieveItem();
    void OnDailyTaskRedPoint();
    void OnAchievementRedPoint();

    TaskPanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }
    // A claim's video was asked for and its confirmation has not come.
    bool claimPending() const { return m_pending != Pending::None; }
    int panelType() const { return m_type; }

private:
    enum class Pending { None, Daily, Achieve };

    void Claim(Pending kind, int index);
    void ShowCloseBtn();
    void ListenForClaims(bool listen);
    void SetTabLabel(engine::ui::Text* label, bool selectedLook, bool outline);

    bool m_shown = false;
    int m_type = 0;
    double m_beginTime = 0.0;
    Pending m_pending = Pending::None;
    // The labels' authored outline width, for the tab whose label has one.
    float m_labelOutline = 0.0f;
    bool m_labelOutlineKept = false;
    // Live past a close while a confirmation is on its way, so that a paid claim is recorded.
    std::vector<std::shared_ptr<IRelease>> m_claimReleases;
};

// Makes the panel's controller and row kinds known (once per process).
void RegisterTaskKinds();
