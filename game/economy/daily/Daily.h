#pragma once
// Opening the daily sign-in calendar from the rest of the game (the start-up queue, the pop-up
// order, the reward HUD, the tasks and achievements).

#include <string>

#include "engine/core/Delegate.h"

// Opens the calendar in `mode`; `opened` runs once it has opened, `closed` once it closes.
void OpenDailyPanel(const std::string& mode, engine::Action opened = {},
                    engine::Action closed = {});
