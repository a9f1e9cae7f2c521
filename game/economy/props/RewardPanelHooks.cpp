/*
 * Subscribes to the prop reward event once per World and opens the prop panel for each event,
 * provided a UI manager exists.
 */
#include "game/economy/props/RewardPanelHooks.h"

#include <memory>

#include "engine/core/World.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/events/EventManager.h"
#include "game/ui/UIManager.h"

namespace {

struct Attached {
    bool done = false;
};

void OpenPropsReward(int props) {
    if (UIManager* ui = UIManager::Existing()) {
        ui->OpenPanel<GetPropsPanel>(std::make_shared<GetPropsPanelParam>(props));
    }
}

}  // namespace

void AttachRewardPanelHooks() {
    // The flag lives in the World rather than in a static, so a new World attaches its own
    // handler.
    Attached& attached = engine::World::Current().Service<Attached>();
    if (attached.done) {
        return;
    }
    attached.done = true;
    EventManager::OnOpenPropsReward().AddEventHandler(
        engine::Delegate<void(int)>::Bind<&OpenPropsReward>());
}
