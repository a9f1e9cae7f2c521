#pragma once
// Opens the panels the reward API's answers ask for: the prop reward panel with its number of
// props. The red-packet panel is not built yet: its request is only logged. For the rest of the
// current World; a second call does nothing.
void AttachRewardPanelHooks();
