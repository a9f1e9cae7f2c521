#pragma once
// One finger's event as the recognisers see it: the platform's record with its position as a
// vector. Times are seconds of the clock the frame loop reads (the same clock as Update's now).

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

}  // namespace engine::input
