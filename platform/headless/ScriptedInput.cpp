/*
 * Turns gestures into time-stamped records kept in sorted lists, from which each Take call cuts
 * off the front part that the clock has reached. Gestures read the clock once and date their
 * records from there, so several can be scripted in advance and overlap, each with its own finger
 * id. Text carries no time and leaves whole at the next TakeText.
 */
#include "platform/headless/ScriptedInput.h"

#include <algorithm>

namespace platform {

std::vector<TouchRecord> ScriptedInput::TakeTouches() {
    // The small margin keeps a record due when rounding leaves the clock a hair below its time.
    const double now = m_clock.Now() + 1e-9;
    // Relies on the list being sorted: the first record still in the future ends the due part.
    auto split = std::find_if(m_pending.begin(), m_pending.end(),
                              [now](const TouchRecord& r) { return r.time > now; });
    std::vector<TouchRecord> due(m_pending.begin(), split);
    m_pending.erase(m_pending.begin(), split);
    return due;
}

void ScriptedInput::Schedule(TouchRecord record) {
    // upper_bound places a record after those of equal time, so a Began and an Ended at the same
    // instant keep the order they were scheduled in.
    auto at = std::upper_bound(
        m_pending.begin(), m_pending.end(), record,
        [](const TouchRecord& a, const TouchRecord& b) { return a.time < b.time; });
    m_pending.insert(at, record);
}

void ScriptedInput::Tap(Point at, double duration, double delay) {
    const double t0 = m_clock.Now() + delay;
    const int id = NewFingerId();
    Schedule({id, TouchPhase::Began, at.x, at.y, t0});
    Schedule({id, TouchPhase::Ended, at.x, at.y, t0 + duration});
}

void ScriptedInput::Drag(Point from, Point to, double duration, int steps, double delay) {
    const double t0 = m_clock.Now() + delay;
    const int id = NewFingerId();
    // At least one move, which also keeps the division by steps below from dividing by zero.
    steps = std::max(steps, 1);
    Schedule({id, TouchPhase::Began, from.x, from.y, t0});
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1 / steps to exactly 1, so the last move lands on the target at the same time
        // as the Ended record, which is scheduled after it and so stays behind it. With 10 steps
        // over 1 s, the fifth move is halfway at t0 + 0.5.
        float f = static_cast<float>(i) / static_cast<float>(steps);
        Schedule({id, TouchPhase::Moved, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f,
                  t0 + duration * f});
    }
    Schedule({id, TouchPhase::Ended, to.x, to.y, t0 + duration});
}

void ScriptedInput::Pinch(Point center, float startDistance, float endDistance, double duration,
                          int steps, double delay) {
    const double t0 = m_clock.Now() + delay;
    const int a = NewFingerId();
    const int b = NewFingerId();
    steps = std::max(steps, 1);
    float h = startDistance * 0.5f;
    Schedule({a, TouchPhase::Began, center.x - h, center.y, t0});
    Schedule({b, TouchPhase::Began, center.x + h, center.y, t0});
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        // Half the current distance, as each finger sits that far from the center. Going from 100
        // to 200, halfway gives a distance of 150 and so 75 to each side.
        float half = (startDistance + (endDistance - startDistance) * f) * 0.5f;
        double t = t0 + duration * f;
        Schedule({a, TouchPhase::Moved, center.x - half, center.y, t});
        Schedule({b, TouchPhase::Moved, center.x + half, center.y, t});
    }
    float e = endDistance * 0.5f;
    Schedule({a, TouchPhase::Ended, center.x - e, center.y, t0 + duration});
    Schedule({b, TouchPhase::Ended, center.x + e, center.y, t0 + duration});
}

void ScriptedInput::LongPress(Point at, double duration, double delay) {
    const double t0 = m_clock.Now() + delay;
    const int id = NewFingerId();
    Schedule({id, TouchPhase::Began, at.x, at.y, t0});
    // Stops short of the end so that no stationary record coincides with Ended: 0.3 s gives
    // records at 0.1 and 0.2 only, and 0.1 s or less gives none.
    for (double t = 0.1; t < duration - 1e-9; t += 0.1) {
        Schedule({id, TouchPhase::Stationary, at.x, at.y, t0 + t});
    }
    Schedule({id, TouchPhase::Ended, at.x, at.y, t0 + duration});
}

void ScriptedInput::Wheel(Point at, float notches, double delay) {
    WheelRecord record{at.x, at.y, 0.0f, notches, m_clock.Now() + delay};
    auto pos = std::upper_bound(
        m_wheel.begin(), m_wheel.end(), record,
        [](const WheelRecord& a, const WheelRecord& b) { return a.time < b.time; });
    m_wheel.insert(pos, record);
}

std::vector<WheelRecord> ScriptedInput::TakeWheel() {
    const double now = m_clock.Now() + 1e-9;
    auto split = std::find_if(m_wheel.begin(), m_wheel.end(),
                              [now](const WheelRecord& r) { return r.time > now; });
    std::vector<WheelRecord> due(m_wheel.begin(), split);
    m_wheel.erase(m_wheel.begin(), split);
    return due;
}

std::vector<TextRecord> ScriptedInput::TakeText() {
    std::vector<TextRecord> out;
    out.swap(m_text);
    return out;
}

void ScriptedInput::Type(const std::string& utf8, bool enter) {
    m_text.push_back({TextEventKind::Text, utf8});
    if (enter) {
        m_text.push_back({TextEventKind::Enter, ""});
    }
}

void ScriptedInput::Backspace() {
    m_text.push_back({TextEventKind::Backspace, ""});
}

}  // namespace platform
