#include "game/screens/main/MainScreenKinds.h"

#include "engine/core/Node.h"
#include "engine/ui/ViewTemplate.h"
#include "game/screens/main/Bubble.h"
#include "game/screens/main/LoadingPanel.h"
#include "game/screens/main/LoadingSpinner.h"
#include "game/screens/main/MainPanelGridAdapter.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/screens/main/UiMainCtrl.h"
#include "game/screens/main/UiMainItem.h"
#include "game/screens/palette/Palette.h"
#include "game/ui/UIWidgets.h"

void RegisterMainScreenKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    RegisterUiKinds();
    UIBasePanelCtrl::RegisterKind<UiMainCtrl>("UiMainCtrl");
    UIBasePanelCtrl::RegisterKind<PicShowPanelCtrl>("PicShowPanelCtrl");
    UIBasePanelCtrl::RegisterKind<LoadingPanelCtrl>("LoadingPanelCtrl");
    RegisterComponentKind<UiMainItem>("UiMainItem");
    RegisterComponentKind<MainPanelGridAdapter>("MainPanelGridAdapter");
    RegisterComponentKind<LoadingSpinner>("LoadingSpinner");
    RegisterComponentKind<Bubble>("Bubble");
    RegisterComponentKind<ColorGridAdapter>("ColorGridAdapter");
    RegisterComponentKind<ColorItem>("ColorItem");
    RegisterComponentKind<MyGridItemViewsHolder>("MyGridItemViewsHolder");
}
