#pragma once
// Opening the works panel from the rest of the game (the reward HUD's works button).

struct MainItemData;

// Opens the works panel; `current` is the picture open in the coloring scene (its snapshot
// already taken), resumed when the panel is closed, or null.
void OpenMinePanel(MainItemData* current = nullptr);

// Makes the panel's controller and cell kinds known to view templates (once per process).
void RegisterMineKinds();

// From now on in this World the viewer's continue closes the works panel when it is open.
void AttachMinePanelHooks();
