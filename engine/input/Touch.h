#pragma once
// One finger's event as the recognisers see it: the platform's record with its position as a
// vector; likewise a wheel turn. Times are seconds of the clock the frame loop reads (the same
// clock as Update's now).

#include "engine/core/Math.h"
#include "platform/api/Input.h"

namespace engine::input {

using TouchPhase = platform::TouchPhase;

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;  // pixels, origin bottom left
    double time = 0.0;

    static Touch FromRecord(const platform::TouchRecord& r) {
        return Touch{r.id, r.phase, Vector2{r.x, r.y}, r.time};
    }
};

// A turn of the mouse wheel over a point: notches up (away from the user) and right are
// positive.
struct Wheel {
    Vector2 position;  // pixels, origin bottom left
    Vector2 notches;
    double time = 0.0;

    static Wheel FromRecord(const platform::WheelRecord& r) {
        return Wheel{Vector2{r.x, r.y}, Vector2{r.notchesX, r.notchesY}, r.time};
    }
};

}  // namespace engine::input
