/*
 * Registers the tip controllers and the TextTipItem component under the names view templates refer
 * to; a static flag makes every call after the first return at once.
 */
#include "engine/ui/ViewTemplate.h"
#include "game/account/tips/Tips.h"

void RegisterTipsKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<TextTipsPanelCtrl>("TextTipsPanelCtrl");
    UIBasePanelCtrl::RegisterKind<CommonTipsPanelCtrl>("CommonTipsPanelCtrl");
    UIBasePanelCtrl::RegisterKind<TipsVideoPanelCtrl>("TipsVideoPanelCtrl");
    engine::ui::ViewBuilder::RegisterKind(
        "TextTipItem",
        [](engine::Node* node, const nlohmann::json&) { node->AddComponent<TextTipItem>(); });
}
