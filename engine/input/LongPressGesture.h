#pragma once
// Fingers held still for a minimum time: begins then, reports movement afterwards (delta) and
// ends when a finger lifts. Moving too far or lifting before the time fails it.

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureRecognizer.h"

namespace engine::input {

class LongPressGesture : public GestureRecognizer {
public:
    LongPressGesture() : GestureRecognizer(1, 1) {}

    double minimumSeconds = kLongPressMinSeconds;
    float maxMoveInches = kLongPressMaxMoveInches;

protected:
    void OnMoved(double now) override;
    void OnUpdate(double now) override;
    void OnTouchEnded(const TrackedTouch& touch, bool cancelled, double now) override;
};

}  // namespace engine::input
