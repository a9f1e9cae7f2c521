#pragma once
// The server layer's tips (NetTips) shown in the tip panels: a text tip in the text tip panel,
// a common tip in the common tip panel, while the panel manager runs (never made for a tip).

// Listens to OnNetTipShown for the rest of the current World; a second call does nothing.
void AttachNetTipPanels();
