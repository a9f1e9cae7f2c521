/*
 * Turns tip events into panel openings: one subscription per World leads to ShowTip, which picks
 * the panel by the tip's kind.
 */
#include "game/account/tips/NetTipPanels.h"

#include <memory>

#include "engine/core/World.h"
#include "game/account/tips/CommonTipsPanel.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/framework/events/EventManager.h"
#include "game/net/NetTips.h"
#include "game/ui/UIManager.h"

namespace {

// Held as a service of the World, so a new World starts with done false and subscribes anew.
struct Attached {
    bool done = false;
};

void ShowTip(const NetTip& tip) {
    // Without a running manager the tip is dropped here, not queued.
    UIManager* ui = UIManager::Existing();
    if (!ui) {
        return;
    }
    if (tip.kind == NetTip::Kind::Text) {
        ui->OpenPanel<TextTipsPanel>(std::make_shared<TextTipsPanelParam>(tip.text));
    } else {
        ui->OpenPanel<CommonTipsPanel>(
            std::make_shared<CommonTipsPanelParam>(tip.text, tip.closeable, tip.confirm));
    }
}

}  // namespace

void AttachNetTipPanels() {
    Attached& attached = engine::World::Current().Service<Attached>();
    if (attached.done) {
        return;
    }
    attached.done = true;
    EventManager::OnNetTipShown().AddEventHandler(
        engine::Delegate<void(const NetTip&)>::Bind<&ShowTip>());
}
