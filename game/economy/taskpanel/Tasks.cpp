/*
 * Opens the task panel through the UI manager, doing nothing when no manager exists, and registers
 * the view kinds the panel is made of. Registration has to run before a view that names these
 * kinds is built.
 */
#include "game/economy/taskpanel/Tasks.h"

#include "engine/ui/ViewTemplate.h"
#include "game/economy/taskpanel/TaskPanel.h"
#include "game/ui/UIManager.h"

void OpenTaskPanel() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<TaskPanel>(std::make_shared<UIOpenParameterBase>());
    }
}

void RegisterTaskKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<TaskPanelCtrl>("TaskPanelCtrl");
    engine::ui::ViewBuilder::RegisterKind(
        "DailyTaskItem",
        [](engine::Node* node, const nlohmann::json&) { node->AddComponent<DailyTaskItem>(); });
    engine::ui::ViewBuilder::RegisterKind(
        "AchievementItem",
        [](engine::Node* node, const nlohmann::json&) { node->AddComponent<AchievementItem>(); });
}
