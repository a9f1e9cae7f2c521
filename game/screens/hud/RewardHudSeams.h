#pragma once
// The three HUD buttons whose panels are not part of this library: settings, the player's
// works and the daily dividends. Each is a named hook whose default only logs what would open;
// the game replaces a hook by assigning it.

#include <functional>
#include <string>

#include "game/framework/config/GlobalEnum.h"

struct MainItemData;

struct RewardHudSeams {
    std::function<void()> OpenSettings;
    // The works panel with the picture open in the game scene (its camera saved), or none.
    std::function<void(MainItemData* picture)> OpenMineWorks;
    std::function<void(GlobalEnum::AdsType kind, const std::string& title)> OpenDailyDividends;

    // The current World's hooks, with the logging defaults filled in.
    static RewardHudSeams& Current();
};
