#pragma once
// The copy of a completed palette cell that rises 500 units and fades (position and fade
// follow the square of the time), then destroys itself.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PaletteFlyAway : public engine::Component {
public:
    static constexpr float Rise = 500.0f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector2 m_start{};
    double m_time = 0.0;
};
