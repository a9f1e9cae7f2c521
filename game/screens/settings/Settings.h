#pragma once
// The settings screen: the player's profile, the switches for music, sound effects, vibration,
// automatic colour selection and the highlight style, the terms and privacy pages, and the log
// out that leads back to the login panel.
// May use every game library below the screens, and screens/main and screens/boot (the log out
// clears the game screen and opens the login panel).

// Opens the settings panel (the reward HUD's settings button).
void OpenSettingPanel();

// Makes the panel's controller kind known to view templates (once per process).
void RegisterSettingKinds();
