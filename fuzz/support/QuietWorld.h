#pragma once
// The World a fuzz target runs its readers in, with the game log silenced: readers log every
// member they skip, and writing those lines would cost more than the reading.

#include "engine/core/World.h"
#include "game/framework/utils/Log.h"

namespace fuzz {

struct QuietWorld {
    engine::World world;

    QuietWorld() {
        GameLog& log = GameLog::Current();
        log.echoToStdout = false;
        log.writeToFile = false;
    }
};

}  // namespace fuzz
