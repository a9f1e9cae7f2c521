/*
 * Derives the node's rotation and scale from one running time, so that resetting it sends both
 * back together.
 */
#include "game/screens/main/LoadingSpinner.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

void LoadingSpinner::Update() {
    m_time += engine::Time::Current().deltaTime;
    const float angle = -degreesPerSecond * static_cast<float>(m_time);
    node()->SetLocalEulerAngles({0.0f, 0.0f, std::fmod(angle, 360.0f)});
    // With 0.8 seconds per pulse, a time of 1.0 gives phase 0.25 and scale 1.08.
    const double phase = std::fmod(m_time, static_cast<double>(pulseSeconds)) / pulseSeconds;
    const float s = 1.0f + 0.08f * static_cast<float>(std::sin(phase * 6.283185307179586));
    node()->SetLocalScale({s, s, 1.0f});
}
