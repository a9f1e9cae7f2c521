/*
 * Pulls live particles toward a target by rewriting their positions each frame once the delay has
 * passed. Start binds the system to the target's frame and sizes the buffer; Start and OnEnable
 * both restart the clock, so an effect shown again waits out the delay anew.
 */
#include "game/framework/pools/ParticleTarget.h"

#include <algorithm>

#include "engine/core/Time.h"

void ParticleTarget::Start() {
    particleSys = GetComponent<engine::fx::ParticleSystem>();
    if (engine::fx::ParticleSystem* ps = particleSys.Get()) {
        // Particles live in the target's frame, so its origin is where they fly to.
        ps->simulationSpace = engine::fx::SimulationSpace::Custom;
        ps->customSimulationSpace = targetTransform;
        particles.resize(static_cast<std::size_t>(std::max(0, ps->maxParticles)));
    }
    ResetClock();
}

void ParticleTarget::OnEnable() {
    ResetClock();
}

void ParticleTarget::ResetClock() {
    const auto now = static_cast<float>(engine::Time::Current().time);
    lastTime = now;
    begintime = now + delaytime;
}

void ParticleTarget::Update() {
    const auto now = static_cast<float>(engine::Time::Current().time);
    engine::fx::ParticleSystem* ps = particleSys.Get();
    engine::Node* target = targetTransform.Get();
    if (now - lastTime < delaytime || !ps || !target) {
        return;
    }
    // maxParticles may have grown since Start; the buffer is never shrunk.
    if (particles.size() < static_cast<std::size_t>(std::max(0, ps->maxParticles))) {
        particles.resize(static_cast<std::size_t>(ps->maxParticles));
    }
    // The target's origin in the particles' space (its own frame unless rebound since).
    const engine::Vector3 origin = ps->ToSimulationSpace(target->position());
    // The share of the remaining distance covered this frame. At speed 0.3 it is 0.3 one second
    // after begintime and reaches 1 after about 3.3 seconds, putting particles exactly on the
    // origin.
    const float t = std::clamp((now - begintime) * speed, 0.0f, 1.0f);
    const int n = ps->GetParticles(particles);
    for (int i = 0; i < n; ++i) {
        engine::fx::Particle& p = particles[static_cast<std::size_t>(i)];
        p.position = p.position + (origin - p.position) * t;
    }
    ps->SetParticles(particles, n);
}
