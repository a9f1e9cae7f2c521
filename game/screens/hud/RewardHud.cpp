/*
 * Opens the reward HUD through the UI manager and fills the game screen's hooks with lambdas that
 * reach it. Apart from opening, the hooks look the panel up at each call instead of keeping a
 * pointer, so they follow a HUD that is closed and opened again.
 */
#include "game/screens/hud/RewardHud.h"

#include <memory>

#include "engine/core/World.h"
#include "game/framework/events/EventManager.h"
#include "game/screens/hud/GameBtnPanel.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/ui/UIManager.h"

namespace {

// Held as a service of the World, so the flag belongs to that World and another World attaches its
// own hooks.
struct AttachedSlot {
    bool attached = false;
};

GameBtnPanel* Hud() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->GetPanel<GameBtnPanel>() : nullptr;
}

}  // namespace

GameBtnPanel* OpenRewardHud(engine::Action opened) {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        return nullptr;
    }
    return ui->OpenPanel<GameBtnPanel>(std::make_shared<GameBtnPanelParam>(std::move(opened)));
}

void AttachRewardHudHooks() {
    bool& attached = engine::World::Current().Service<AttachedSlot>().attached;
    if (attached) {
        return;
    }
    attached = true;
    GameScreenSeams& seams = GameScreenSeams::Current();
    seams.OpenRewardHud = [] {
        UIManager* ui = UIManager::Instance();
        OpenRewardHud(engine::Action::Keyed(
            ui, [] { EventManager::OnQueueOpenOtherPanel().BroadCastEvent(); }));
    };
    seams.CloseRewardHud = [](engine::Action closed) {
        if (GameBtnPanel* hud = Hud()) {
            hud->Close(std::move(closed));
        } else if (closed) {
            // With no HUD to close, the action still runs, so a caller waiting for the close goes
            // on.
            closed();
        }
    };
    seams.NewPlayerGuide = [] {
        if (GameBtnPanel* hud = Hud()) {
            hud->NewPlayerGuide();
        }
    };
    seams.NewPlayerPacket = [] {
        if (GameBtnPanel* hud = Hud()) {
            hud->NewPlayerPacket();
        }
    };
}
