#pragma once
// Opening the piggy bank from the rest of the game.

#include <string>

#include "engine/core/Delegate.h"

// Opens the piggy bank with an entry mode ("manual", "achieve", "auto"); `closed` runs on every
// close, `opened` once it has opened.
void OpenPiggyBankPanel(const std::string& enterMode, engine::Action closed = {},
                        engine::Action opened = {});
