/*
 * Judges a stroke by distance and direction from the landing point and by average speed. OnMoved
 * decides when it begins, or in EndImmediately mode settles it on the spot; otherwise OnTouchEnded
 * judges the whole stroke again. The samples serve only the reported velocity, not the decision.
 */
#include "engine/input/SwipeGesture.h"

#include <algorithm>
#include <cmath>

namespace engine::input {

bool SwipeGesture::DirectionMatches(Vector2 d) const {
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    // With a threshold of 2, a movement of (30, 10) is horizontal as 30 >= 20, and not vertical as
    // 10 < 60. At a threshold above 1, a diagonal such as (10, 10) is neither.
    const bool horizontal = ax >= directionThreshold * ay;
    const bool vertical = ay >= directionThreshold * ax;
    switch (direction) {
        case SwipeDirection::Any:
            return true;
        case SwipeDirection::Left:
            return horizontal && d.x < 0.0f;
        case SwipeDirection::Right:
            return horizontal && d.x > 0.0f;
        case SwipeDirection::Up:
            return vertical && d.y > 0.0f;  // y grows upwards
        case SwipeDirection::Down:
            return vertical && d.y < 0.0f;
        case SwipeDirection::Horizontal:
            return horizontal;
        case SwipeDirection::Vertical:
            return vertical;
    }
    return false;
}

void SwipeGesture::OnTouchCountChanged(double) {
    m_samples.clear();
    m_velocity = {};
    if (!touches().empty()) {
        const TrackedTouch& t = touches().front();
        m_samples.push_back({t.position, t.time});
    }
}

void SwipeGesture::AddSample(const TrackedTouch& touch) {
    m_samples.push_back({touch.position, touch.time});
    const double latest = touch.time;
    // Keep one sample at or before the window's start so the window is always spanned.
    while (m_samples.size() > 2 && m_samples[1].time <= latest - kSwipeVelocityWindowSeconds) {
        m_samples.erase(m_samples.begin());
    }
    const Sample& base = m_samples.front();
    // Two samples with the same time give no usable interval, so the velocity is then zero.
    const double dt = latest - base.time;
    m_velocity = dt > 0.0 ? (touch.position - base.position) / static_cast<float>(dt) : Vector2{};
}

// The average runs from landing to the touch's latest time, so a pause counts against it: 200
// pixels in 0.5 seconds is 400 per second, enough for 2 inches per second at 160 dpi (320).
bool SwipeGesture::FastEnough(const TrackedTouch& t) const {
    const double elapsed = t.time - t.startTime;
    const float distance = Vector2::Distance(t.position, t.start);
    if (elapsed <= 0.0) {
        return distance > 0.0f;
    }
    return distance / static_cast<float>(elapsed) >= InchesToPixels(minSpeedInchesPerSecond);
}

void SwipeGesture::OnMoved(double) {
    if (touches().empty()) {
        return;
    }
    const TrackedTouch& t = touches().front();
    AddSample(t);
    const Vector2 movement = t.position - t.start;
    if (state() == GestureState::Possible) {
        if (movement.Magnitude() < InchesToPixels(minDistanceInches)) {
            return;
        }
        if (!DirectionMatches(movement)) {
            Fail();
            return;
        }
        if (endMode == SwipeEndMode::EndImmediately) {
            // Speed is tested once, on reaching the distance; a pass goes straight to Ended,
            // without Began.
            if (!FastEnough(t)) {
                Fail();
            } else if (TryBegin()) {
                End();
            }
            return;
        }
    }
    BeginOrExecute();
}

void SwipeGesture::OnTouchEnded(const TrackedTouch& touch, bool cancelled, double) {
    if (!IsRunning()) {
        if (state() == GestureState::Possible) {
            Fail();
        }
        return;
    }
    // A stroke that has begun can still fail here, for example by slowing down or turning back.
    if (cancelled || !FastEnough(touch) || !DirectionMatches(touch.position - touch.start)) {
        Fail();
        return;
    }
    End();
}

}  // namespace engine::input
