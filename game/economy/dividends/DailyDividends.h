#pragma once
// The daily dividends: cash rows that open at level thresholds and pay once a day through the
// server's "real_withdrawal" scene. This header is how the rest of the game (the reward HUD)
// opens the panel.

#include <string>

#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"

// Opens the dividends panel of kind `type` under `title`; `closed` runs once when the player
// closes it with its button, `opened` once it has opened.
void OpenDailyDividendsPanel(GlobalEnum::AdsType type = GlobalEnum::AdsType::DailyDividends,
                             const std::string& title = "每日分红", engine::Action closed = {},
                             engine::Action opened = {});
