/*
 * Registers the game screen's panel controllers and components under the names view templates use
 * for them. A static flag lets the first call do all the work and makes later calls return at
 * once, so any panel may call it from its constructor. Registration has to come before a template
 * that uses one of these names is built. Most kinds simply add their component; CategoryChips also
 * takes settings from the template.
 */
#include "game/screens/main/MainScreenKinds.h"

#include "engine/core/Node.h"
#include "engine/ui/ViewTemplate.h"
#include "game/screens/main/Bubble.h"
#include "game/screens/main/CategoryChips.h"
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
    // Set before the registrations, so that a nested call would return instead of registering
    // twice.
    done = true;
    RegisterUiKinds();
    // The strings are what templates spell out, so renaming a class must not change them unless
    // the templates change too.
    UIBasePanelCtrl::RegisterKind<UiMainCtrl>("UiMainCtrl");
    UIBasePanelCtrl::RegisterKind<PicShowPanelCtrl>("PicShowPanelCtrl");
    UIBasePanelCtrl::RegisterKind<LoadingPanelCtrl>("LoadingPanelCtrl");
    RegisterComponentKind<UiMainItem>("UiMainItem");
    RegisterComponentKind<MainPanelGridAdapter>("MainPanelGridAdapter");
    RegisterComponentKind<LoadingSpinner>("LoadingSpinner");
    RegisterComponentKind<Bubble>("Bubble");
    engine::ui::ViewBuilder::RegisterKind(
        "CategoryChips", [](engine::Node* node, const nlohmann::json& p) {
            auto* row = node->AddComponent<CategoryChips>();
            // The component's own value is the fallback, so a template lists only the settings it
            // changes.
            row->padding = p.value("padding", row->padding);
            row->spacing = p.value("spacing", row->spacing);
            row->labelPadding = p.value("labelPadding", row->labelPadding);
            row->glyphWidth = p.value("glyphWidth", row->glyphWidth);
            // A colour missing from the template keeps the component's default. The second
            // argument to ParseColor joins node and property, for instance "row.textColor" for a
            // node called row.
            const auto colour = [&](const char* name, engine::Color& into) {
                if (p.contains(name)) {
                    into = engine::ui::ViewBuilder::ParseColor(p[name], node->name() + "." + name);
                }
            };
            colour("chipColor", row->chipColor);
            colour("selectedColor", row->selectedColor);
            colour("textColor", row->textColor);
            colour("selectedTextColor", row->selectedTextColor);
        });
    RegisterComponentKind<ColorGridAdapter>("ColorGridAdapter");
    RegisterComponentKind<ColorItem>("ColorItem");
    RegisterComponentKind<MyGridItemViewsHolder>("MyGridItemViewsHolder");
}
