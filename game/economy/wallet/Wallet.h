#pragma once
// Opening the wallet, for the screens that show the balance (the reward HUD's withdraw
// buttons) and the red-packet panel's demonstration mode.

void OpenMyPursePanel();

// Makes the wallet's controller, row and small panels' kinds known (once per process).
void RegisterWalletKinds();
