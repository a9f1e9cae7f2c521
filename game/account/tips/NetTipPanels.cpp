#include "game/account/tips/NetTipPanels.h"

#include <memory>
#include <typeindex>

#include "engine/core/World.h"
#include "game/account/tips/CommonTipsPanel.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/framework/events/EventManager.h"
#include "game/net/NetTips.h"
#include "game/ui/UIManager.h"

namespace {

struct Attached {
    bool done = false;
};

// The running panel manager, or null: a tip never creates the UI.
UIManager* RunningUi() {
    engine::World& world = engine::World::Current();
    if (world.tearingDown()) {
        return nullptr;
    }
    auto* registry = world.FindService<SingletonRegistry>();
    if (registry == nullptr) {
        return nullptr;
    }
    return dynamic_cast<UIManager*>(
        registry->For(std::type_index(typeid(UIManager))).instance.Get());
}

void ShowTip(const NetTip& tip) {
    UIManager* ui = RunningUi();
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
