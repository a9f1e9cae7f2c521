#pragma once
// Two fingers moving apart or together: begins once their distance has changed threshold
// inches; every report carries the factor by which the distance changed since the previous one
// (scaleMultiplier) and the fingers' centre (focus). Ends when a finger lifts.

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureRecognizer.h"

namespace engine::input {

class PinchGesture : public GestureRecognizer {
public:
    PinchGesture() : GestureRecognizer(2, 2) {}

    float thresholdInches = kPinchThresholdInches;

    float scaleMultiplier() const { return m_scaleMultiplier; }

protected:
    void OnTouchCountChanged(double now) override;
    void OnMoved(double now) override;
    void OnTouchEnded(const TrackedTouch& touch, bool cancelled, double now) override;

private:
    float Span() const;

    float m_startSpan = 0.0f;
    float m_lastSpan = 0.0f;
    float m_scaleMultiplier = 1.0f;
};

}  // namespace engine::input
