#pragma once
// Touches as the platform reports them, taken once per frame by the input module.

#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct TouchRecord {
    int id = 0;  // stable while the finger is down
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f;  // screen pixels, origin bottom left
    float y = 0.0f;
    double time = 0.0;  // clock seconds of the event
};

class Input {
public:
    virtual ~Input() = default;
    // Touch records since the last call, in the order they happened.
    virtual std::vector<TouchRecord> TakeTouches() = 0;
};

}  // namespace platform
