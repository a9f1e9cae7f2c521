#pragma once
// The loading panel's looping animation: a ring of dots that turns and pulses; Restart
// begins the loop again from its first pose.

#include "engine/core/Component.h"

class LoadingSpinner : public engine::Component {
public:
    float degreesPerSecond = 240.0f;
    float pulseSeconds = 0.8f;

    void Restart() { m_time = 0.0; }
    double time() const { return m_time; }

protected:
    void Update() override;

private:
    double m_time = 0.0;
};
