#pragma once
// The position name of each ad kind, used by analytics and the server requests wherever an ad,
// packet or event names its place in the game ("" for the kinds without one).

#include <string>

#include "game/framework/config/GlobalEnum.h"

std::string AdShowPosition(GlobalEnum::AdsType type);
