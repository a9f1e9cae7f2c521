#pragma once
// Touches, mouse wheel turns, and keyboard / IME text, as the platform reports them, taken once per
// frame by the input module.

#include <string>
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

// A turn of the mouse wheel over a screen point. Notches are positive away from the user
// (up) and to the right; fine-grained wheels report fractions.
struct WheelRecord {
    float x = 0.0f;  // pointer, screen pixels, origin bottom left
    float y = 0.0f;
    float notchesX = 0.0f;
    float notchesY = 0.0f;
    double time = 0.0;
};

// Typing for the focused text field: committed text, the IME's text being composed (empty when
// the composition ends), and the two editing keys.
enum class TextEventKind { Text, Composition, Backspace, Enter };

struct TextRecord {
    TextEventKind kind = TextEventKind::Text;
    std::string utf8;
};

class Input {
public:
    virtual ~Input() = default;
    // Touch records since the last call, in the order they happened.
    virtual std::vector<TouchRecord> TakeTouches() = 0;
    // Text input since the last call; hosts without a keyboard have none.
    virtual std::vector<TextRecord> TakeText() { return {}; }
    // Mouse wheel turns since the last call; hosts without a mouse have none.
    virtual std::vector<WheelRecord> TakeWheel() { return {}; }
};

}  // namespace platform
