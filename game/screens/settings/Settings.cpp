/*
 * Opens the settings panel and registers its controller kind; every SettingPanel constructed asks
 * again, so a static flag stops repeats.
 */
#include "game/screens/settings/Settings.h"

#include "game/screens/settings/SettingPanel.h"
#include "game/ui/UIManager.h"

void OpenSettingPanel() {
    UIManager::Instance()->OpenPanel<SettingPanel>();
}

void RegisterSettingKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<SettingPanelCtrl>("SettingPanelCtrl");
}
