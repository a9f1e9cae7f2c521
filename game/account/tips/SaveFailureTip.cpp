#include "game/account/tips/SaveFailureTip.h"

#include "engine/core/World.h"
#include "game/framework/events/EventManager.h"
#include "game/net/NetTips.h"

namespace {

struct Attached {
    bool done = false;
};

void ShowSaveFailed() {
    // Through the tips of the server layer: logged, kept for tests and shown in the text tip
    // panel while the panel manager runs.
    NetTips::ShowTextTip(kSaveFailedTip);
}

}  // namespace

void AttachSaveFailureTip() {
    Attached& attached = engine::World::Current().Service<Attached>();
    if (attached.done) {
        return;
    }
    attached.done = true;
    EventManager::OnLocalSaveFailed().AddEventHandler(engine::Action::Bind<&ShowSaveFailed>());
}
