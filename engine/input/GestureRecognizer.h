#pragma once
// Base of the gesture recognisers: plain state plus "process this touch" and "update this
// frame". A recogniser tracks up to maximumTouches fingers and moves through
//   Possible -> Began -> Executing ... -> Ended        (or Possible -> Failed)
// reporting every change (and every executing update) to its callback. Ended and Failed
// recognisers go back to Possible when a new touch arrives after all fingers lifted, and report
// that Possible too, so a caller can tell that a new gesture has started.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine::input {

enum class GestureState : std::uint8_t { Possible, Began, Executing, Ended, Failed };

const char* GestureStateName(GestureState state);

class GestureHost;

class GestureRecognizer {
public:
    using Callback = Delegate<void(GestureRecognizer&)>;

    struct TrackedTouch {
        int id = 0;
        Vector2 start;
        Vector2 position;
        double startTime = 0.0;
        double time = 0.0;
    };

    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    virtual ~GestureRecognizer();

    void SetCallback(Callback callback) { m_callback = std::move(callback); }

    void ProcessTouch(const Touch& touch);
    // A wheel turn; only recognisers that give it a meaning react.
    void ProcessWheel(const Wheel& wheel);
    // Time-driven rules (long press duration, tap timeout) and the movement since the last
    // update. now is on the touches' clock.
    void Update(double now);
    // Drops all touches and goes back to Possible without a callback.
    void Reset();

    GestureState state() const { return m_state; }
    bool IsRunning() const {
        return m_state == GestureState::Began || m_state == GestureState::Executing;
    }
    // Centre of the tracked touches, pixels.
    Vector2 focus() const { return m_focus; }
    // Movement of the centre since the previous began / executing report, pixels.
    Vector2 delta() const { return m_delta; }
    float deltaX() const { return m_delta.x; }
    float deltaY() const { return m_delta.y; }
    const std::vector<TrackedTouch>& touches() const { return m_touches; }

    int minimumTouches() const { return m_minTouches; }
    int maximumTouches() const { return m_maxTouches; }
    void SetTouchRange(int minimum, int maximum);

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    GestureHost* host() const { return m_host; }
    float dpi() const;
    float InchesToPixels(float inches) const { return inches * dpi(); }

protected:
    GestureRecognizer(int minTouches, int maxTouches);

    // A finger was added or removed (the centre may have jumped; starting points are rebased).
    virtual void OnTouchCountChanged(double /*now*/) {}
    // Tracked fingers moved since the last call.
    virtual void OnMoved(double /*now*/) {}
    // A tracked finger lifted (or was cancelled); it is still in touches() during the call.
    virtual void OnTouchEnded(const TrackedTouch& /*touch*/, bool /*cancelled*/, double /*now*/) {}
    virtual void OnUpdate(double /*now*/) {}
    virtual void OnWheel(const Wheel& /*wheel*/) {}

    // Asks the host whether this may begin now; on refusal the recogniser fails.
    bool TryBegin();
    // Began (after TryBegin), then Executing on later calls; reports with the current delta.
    void BeginOrExecute();
    void End();
    void Fail();
    void SetState(GestureState state);
    // The centre reference for the next delta (after a count change).
    void RebaseFocus();
    // A centre not given by fingers (a wheel's pointer), also taken as the delta's reference.
    void SetFocusPoint(Vector2 point);

    const TrackedTouch* FindTouch(int id) const;
    Vector2 Centroid() const;

private:
    friend class GestureHost;

    void Report();

    GestureHost* m_host = nullptr;
    Callback m_callback;
    std::vector<TrackedTouch> m_touches;
    GestureState m_state = GestureState::Possible;
    Vector2 m_focus;
    Vector2 m_reportedFocus;  // focus at the last report, for the delta
    Vector2 m_delta;
    int m_minTouches;
    int m_maxTouches;
    bool m_enabled = true;
    bool m_moved = false;
};

}  // namespace engine::input
