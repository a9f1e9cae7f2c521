#pragma once
// Opens the prop reward panel, with its number of props, when the reward API's answers ask for
// it. For the rest of the current World; a second call does nothing.
void AttachRewardPanelHooks();
