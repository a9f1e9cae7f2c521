/*
 * Waits in Possible while distance and time limits can fail it, and asks the host only at the
 * release, going straight to Ended.
 */
#include "engine/input/TapGesture.h"

namespace engine::input {

void TapGesture::OnMoved(double) {
    for (const TrackedTouch& t : touches()) {
        if (Vector2::Distance(t.position, t.start) > InchesToPixels(maxMoveInches)) {
            Fail();
            return;
        }
    }
}

void TapGesture::OnUpdate(double now) {
    if (state() == GestureState::Possible && now - touches().front().startTime > maxSeconds) {
        Fail();
    }
}

void TapGesture::OnTouchEnded(const TrackedTouch& touch, bool cancelled, double now) {
    if (state() != GestureState::Possible) {
        return;
    }
    // The time is checked again because the limit may have passed since the last update.
    if (cancelled || now - touch.startTime > maxSeconds ||
        Vector2::Distance(touch.position, touch.start) > InchesToPixels(maxMoveInches)) {
        Fail();
        return;
    }
    if (TryBegin()) {
        End();
    }
}

}  // namespace engine::input
