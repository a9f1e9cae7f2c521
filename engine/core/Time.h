#pragma once
// Engine time of the current World. The frame loop advances it from the platform Clock; code
// that needs "now" in engine seconds reads it here.

#include <cstdint>

#include "engine/core/World.h"

namespace engine {

struct Time {
    double time = 0.0;                  // engine seconds since the World started
    double deltaTime = 0.0;             // length of the current frame
    double fixedDeltaTime = 0.02;       // length of one fixed step
    double fixedTime = 0.0;             // engine seconds simulated by fixed steps
    double realtimeSinceStartup = 0.0;  // the platform clock at the last frame
    std::int64_t frameCount = 0;        // frames run so far

    static Time& Current() { return World::Current().Service<Time>(); }
};

}  // namespace engine
