/*
 * Begins from OnUpdate, not from a touch event, because a still finger sends no movement to react
 * to. OnMoved guards the wait and, once begun, reports dragging of any length.
 */
#include "engine/input/LongPressGesture.h"

#include <algorithm>

namespace engine::input {

void LongPressGesture::OnMoved(double) {
    if (state() == GestureState::Possible) {
        for (const TrackedTouch& t : touches()) {
            if (Vector2::Distance(t.position, t.start) > InchesToPixels(maxMoveInches)) {
                Fail();
                return;
            }
        }
        return;
    }
    BeginOrExecute();
}

void LongPressGesture::OnUpdate(double now) {
    if (state() != GestureState::Possible ||
        static_cast<int>(touches().size()) < minimumTouches()) {
        return;
    }
    // The wait counts from the last finger down: with starts at 1.0 and 1.3, at 1.5 the press has
    // lasted 0.2 seconds.
    double latestStart = 0.0;
    for (const TrackedTouch& t : touches()) {
        latestStart = std::max(latestStart, t.startTime);
    }
    if (now - latestStart >= minimumSeconds) {
        BeginOrExecute();
    }
}

void LongPressGesture::OnTouchEnded(const TrackedTouch&, bool, double) {
    if (IsRunning()) {
        End();
    } else {
        Fail();  // lifted too early
    }
}

}  // namespace engine::input
