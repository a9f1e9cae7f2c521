/*
 * Opens and closes the works panel for other screens and registers the kinds its view needs.
 * OpenMinePanel wraps the picture to resume in the panel's parameter, while AttachMinePanelHooks
 * puts CloseMinePanel into the current GameScreenSeams.
 */
#include "game/screens/mine/Mine.h"

#include <memory>

#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/MainScreenKinds.h"
#include "game/screens/mine/MinePanel.h"
#include "game/screens/mine/MinePanelGridAdapter.h"
#include "game/screens/mine/MinePanelItem.h"
#include "game/ui/UIManager.h"

namespace {

void CloseMinePanel() {
    UIManager* ui = UIManager::Instance();
    MinePanel* panel = ui ? ui->GetPanel<MinePanel>() : nullptr;
    if (panel && panel->shown()) {
        // Passing no callback means the held picture is not resumed, unlike the panel's own close
        // button.
        panel->Close();
    }
}

}  // namespace

void OpenMinePanel(MainItemData* current) {
    UIManager::Instance()->OpenPanel<MinePanel>(std::make_shared<MinePanelParam>(current));
}

void RegisterMineKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before registering, so a nested call returns at once.
    done = true;
    // The cells' loading spinner and the shared widgets come with the game screen's kinds.
    RegisterMainScreenKinds();
    UIBasePanelCtrl::RegisterKind<MinePanelCtrl>("MinePanelCtrl");
    RegisterComponentKind<MinePanelItem>("MinePanelItem");
    RegisterComponentKind<MinePanelGridAdapter>("MinePanelGridAdapter");
}

void AttachMinePanelHooks() {
    GameScreenSeams::Current().CloseMinePanel = CloseMinePanel;
}
