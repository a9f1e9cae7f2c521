#pragma once
// Opening the red-packet panel from the rest of the game.

#include <string>

#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"

// Opens the panel with a kind and a title; false (logged) when a packet is shown already, since
// a second open would drop the first one's actions.
bool OpenRedPacket(GlobalEnum::AdsType kind, const std::string& title, engine::Action close = {});

// The free novice packet, while it is still due: titled "新人红包", and its close goes on with
// the pop-up order. False when it is not due or a packet is shown.
bool OpenNoviceRedPacket();

// From now on in this World the reward API's answers open the panel with the credited amount,
// when no packet is shown. A second call does nothing.
void AttachRedPacketHooks();
