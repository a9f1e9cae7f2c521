/*
 * Keeps one set of HUD hooks per World, created with defaults that only write a log line.
 */
#include "game/screens/hud/RewardHudSeams.h"

#include "engine/core/World.h"
#include "game/framework/utils/Tools.h"

namespace {

void Waiting(const std::string& what) {
    Tools::Debug(GlobalEnum::DebugColor::Normal, "not wired yet: " + what);
}

struct SeamSlot {
    // Fills each hook at construction, because calling an empty std::function throws; a button
    // pressed before the game assigns its own hook just logs.
    SeamSlot() {
        seams.OpenSettings = [] { Waiting("settings panel"); };
        seams.OpenMineWorks = [](MainItemData* picture) {
            Waiting(picture ? "works panel with the open picture" : "works panel");
        };
        seams.OpenDailyDividends = [](GlobalEnum::AdsType, const std::string& title) {
            Waiting("daily dividends panel " + title);
        };
    }
    RewardHudSeams seams;
};

}  // namespace

RewardHudSeams& RewardHudSeams::Current() {
    return engine::World::Current().Service<SeamSlot>().seams;
}
