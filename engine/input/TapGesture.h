#pragma once
// One finger down and up again quickly without moving far: reported once, as Ended, at the
// release point.

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureRecognizer.h"

namespace engine::input {

class TapGesture : public GestureRecognizer {
public:
    TapGesture() : GestureRecognizer(1, 1) {}

    double maxSeconds = kTapMaxSeconds;
    float maxMoveInches = kTapMaxMoveInches;

protected:
    void OnMoved(double now) override;
    void OnTouchEnded(const TrackedTouch& touch, bool cancelled, double now) override;
    void OnUpdate(double now) override;
};

}  // namespace engine::input
