/*
 * Opens the calendar by handing the mode and both callbacks to the panel in one shared parameter
 * object, and registers by name, once per process, the controller and cell builder that views
 * refer to.
 */
#include "game/economy/daily/Daily.h"

#include <memory>

#include "engine/ui/ViewTemplate.h"
#include "game/economy/daily/DailyItem.h"
#include "game/economy/daily/DailyPanel.h"
#include "game/ui/UIManager.h"

void OpenDailyPanel(const std::string& mode, engine::Action opened, engine::Action closed) {
    UIManager::Instance()->OpenPanel<DailyPanel>(
        std::make_shared<DailyPanelParam>(mode, std::move(opened), std::move(closed)));
}

void RegisterDailyKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<DailyPanelCtrl>("DailyPanelCtrl");
    engine::ui::ViewBuilder::RegisterKind("DailyItem", &DailyItem::Build);
}
