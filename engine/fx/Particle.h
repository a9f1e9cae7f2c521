#pragma once
// One live particle. Positions and velocities are in the system's simulation space (see
// ParticleSystem::simulationSpace), so code that reads particles, moves them and writes them
// back works in that space too.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine::fx {

struct Particle {
    Vector3 position;
    Vector3 velocity;  // units per second
    Color startColor = Color::White();
    Color color = Color::White();  // start colour times the colour over life at this age
    float startSize = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;           // degrees, counter-clockwise as drawn
    float angularVelocity = 0.0f;    // degrees per second
    float startLifetime = 1.0f;      // seconds
    float remainingLifetime = 1.0f;  // seconds; the particle dies at 0
    std::uint32_t randomSeed = 0;

    // 0 when born, 1 when it dies.
    float NormalizedAge() const {
        return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

}  // namespace engine::fx
