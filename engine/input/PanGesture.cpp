#include "engine/input/PanGesture.h"

namespace engine::input {

void PanGesture::OnTouchCountChanged(double) {
    // The centre jumps when a finger comes or goes; only real movement counts.
    m_startFocus = focus();
}

void PanGesture::OnMoved(double) {
    if (static_cast<int>(touches().size()) < minimumTouches()) {
        return;
    }
    if (state() == GestureState::Possible) {
        if (Vector2::Distance(focus(), m_startFocus) < InchesToPixels(thresholdInches)) {
            return;
        }
    }
    BeginOrExecute();
}

void PanGesture::OnTouchEnded(const TrackedTouch&, bool, double) {
    if (IsRunning() && static_cast<int>(touches().size()) - 1 < minimumTouches()) {
        End();
    }
}

}  // namespace engine::input
