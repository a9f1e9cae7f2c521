#include "engine/input/PinchGesture.h"

#include <algorithm>
#include <cmath>

namespace engine::input {

float PinchGesture::Span() const {
    if (touches().size() < 2) {
        return kPinchMinSpanPixels;
    }
    return std::max(kPinchMinSpanPixels,
                    Vector2::Distance(touches()[0].position, touches()[1].position));
}

void PinchGesture::OnTouchCountChanged(double) {
    m_startSpan = Span();
    m_lastSpan = m_startSpan;
    m_scaleMultiplier = 1.0f;
}

void PinchGesture::OnMoved(double) {
    if (touches().size() < 2) {
        return;
    }
    const float span = Span();
    if (state() == GestureState::Possible &&
        std::fabs(span - m_startSpan) < InchesToPixels(thresholdInches)) {
        return;
    }
    // The first report covers the whole change since the fingers landed, so the product of
    // all multipliers is the overall change.
    m_scaleMultiplier = span / m_lastSpan;
    m_lastSpan = span;
    BeginOrExecute();
}

void PinchGesture::OnTouchEnded(const TrackedTouch&, bool, double) {
    if (IsRunning()) {
        m_scaleMultiplier = 1.0f;
        End();
    }
}

void PinchGesture::OnWheel(const Wheel& wheel) {
    if (!touches().empty() || wheel.notches.y == 0.0f) {
        return;  // fingers pinch; the wheel waits until they lift
    }
    if (state() != GestureState::Possible) {
        Reset();
    }
    SetFocusPoint(wheel.position);
    m_scaleMultiplier = 1.0f;
    BeginOrExecute();
    if (!IsRunning()) {
        return;  // another gesture holds the host
    }
    m_scaleMultiplier = std::pow(wheelStep, wheel.notches.y);
    BeginOrExecute();
    m_scaleMultiplier = 1.0f;
    if (IsRunning()) {
        End();
    }
}

}  // namespace engine::input
