#pragma once
// Opening the wallet's two helper panels from the wallet: the withdrawal history and the slider
// check before a withdrawal (`prog`, 0 to 1: where the puzzle piece fits along the track).

void OpenWithdrawalRecordPanel();
void OpenWeChatVerificationPanel(float prog);

// Makes the two panels' controller kinds and the history row known (once per process).
void RegisterWithdrawKinds();
