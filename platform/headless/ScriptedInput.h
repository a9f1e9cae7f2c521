#pragma once
// Touches scripted ahead of time. Each helper schedules touch records at clock times from
// "now" on; a record is handed out by TakeTouches once the clock has reached its time, so
// host.Advance() delivers them in the frames they belong to.

#include <vector>

#include "platform/api/Clock.h"
#include "platform/api/Input.h"

namespace platform {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

class ScriptedInput : public Input {
public:
    explicit ScriptedInput(const Clock& clock) : m_clock(clock) {}

    std::vector<TouchRecord> TakeTouches() override;
    std::vector<TextRecord> TakeText() override;
    std::vector<WheelRecord> TakeWheel() override;

    // Keyboard input that arrives with the next frame: text, then Enter when `enter` is set.
    void Type(const std::string& utf8, bool enter = false);
    void Backspace();

    // One record at clock time `at` (absolute seconds).
    void Schedule(TouchRecord record);
    // A finger down and up at the same place `duration` seconds later.
    void Tap(Point at, double duration = 0.05, double delay = 0.0);
    // Down at `from`, `steps` moves along the line to `to` over `duration`, then up.
    void Drag(Point from, Point to, double duration, int steps = 10, double delay = 0.0);
    // Two fingers on a horizontal line through `center`, their distance going from
    // startDistance to endDistance over `duration`, then both up.
    void Pinch(Point center, float startDistance, float endDistance, double duration,
               int steps = 10, double delay = 0.0);
    // A finger held still for `duration` (stationary records every 0.1 s), then up.
    void LongPress(Point at, double duration, double delay = 0.0);

    // A turn of the mouse wheel at `at` (notches up / away from the user when positive).
    void Wheel(Point at, float notches, double delay = 0.0);

    // A fresh finger id (ids are never reused within a run).
    int NewFingerId() { return m_nextId++; }
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    const Clock& m_clock;
    std::vector<TouchRecord> m_pending;  // sorted by time, stable for equal times
    std::vector<WheelRecord> m_wheel;    // sorted by time
    int m_nextId = 1;
    std::vector<TextRecord> m_text;
};

}  // namespace platform
