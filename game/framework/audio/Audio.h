#pragma once
// The game's sound: AudioMgr plays one looping background music and short one-shot effects by
// resource path on reusable voices, with pause flags per kind and end timers that pause along
// with their sounds.
// May use: engine/assets, platform/api and the framework's core, config, utils and resources.

#include "game/framework/audio/AudioData.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/audio/AudioSource.h"
