#pragma once
// The reward HUD for the rest of the game: opening it, and putting it behind the game
// screen's hooks (open with the start-up pop-up queue as its open action, close, and the two
// calls after an automatic-colouring run).

#include "engine/core/Delegate.h"

class GameBtnPanel;

// Opens the HUD; `opened` runs at the end of its opening.
GameBtnPanel* OpenRewardHud(engine::Action opened = {});

// From now on in this World the game screen's HUD hooks reach the HUD. A second call does
// nothing, so a caller that replaces a hook afterwards keeps its own.
void AttachRewardHudHooks();
