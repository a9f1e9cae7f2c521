#pragma once
// Connects the reward API's events to the reward bridge (CZelmor): the answer of a repeated
// eCPM confirmation, the revenue and attribution hooks of a confirmed video and the click risk
// state the API asks for. For the rest of the current World; a second call does nothing.
void AttachZelmorRewardHooks();
