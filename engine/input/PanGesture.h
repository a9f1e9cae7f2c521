#pragma once
// One or more fingers dragging: begins once their centre has moved threshold inches, then
// reports every update with the centre's movement (delta) until fewer than the minimum
// number of fingers remain.

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureRecognizer.h"

namespace engine::input {

class PanGesture : public GestureRecognizer {
public:
    PanGesture() : GestureRecognizer(1, 1) {}

    float thresholdInches = kPanThresholdInches;

protected:
    void OnTouchCountChanged(double now) override;
    void OnMoved(double now) override;
    void OnTouchEnded(const TrackedTouch& touch, bool cancelled, double now) override;

private:
    Vector2 m_startFocus;
};

}  // namespace engine::input
