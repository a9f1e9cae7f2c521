#pragma once
// Two fingers moving apart or together: begins once their distance has changed threshold
// inches; every report carries the factor by which the distance changed since the previous one
// (scaleMultiplier) and the fingers' centre (focus). Ends when a finger lifts.
// A wheel turn while no finger is down is a whole pinch about the pointer: Began (factor 1),
// one Executing report with wheelStep to the power of the notches (up zooms in), Ended.

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureRecognizer.h"

namespace engine::input {

class PinchGesture : public GestureRecognizer {
public:
    PinchGesture() : GestureRecognizer(2, 2) {}

    float thresholdInches = kPinchThresholdInches;
    float wheelStep = kPinchWheelStep;

    float scaleMultiplier() const { return m_scaleMultiplier; }

protected:
    void OnTouchCountChanged(double now) override;
    void OnMoved(double now) override;
    void OnTouchEnded(const TrackedTouch& touch, bool cancelled, double now) override;
    void OnWheel(const Wheel& wheel) override;

private:
    float Span() const;

    float m_startSpan = 0.0f;
    float m_lastSpan = 0.0f;
    float m_scaleMultiplier = 1.0f;
};

}  // namespace engine::input
