#pragma once
// A small particle system component: it emits at a rate and in bursts for a duration (looping
// or not), moves its particles by their velocity and gravity, colours them over their life and
// lets their lifetime run out. The live particles can be read into a buffer, changed and
// written back. Nothing here draws; renderers read particles().

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/fx/Particle.h"
#include "engine/render/Color.h"

namespace engine {
class Node;
}

namespace engine::fx {

enum class SimulationSpace : std::uint8_t {
    Local,   // particles move with the system's node
    World,   // particles stay where they were emitted in the world
    Custom,  // particles live in the frame of customSimulationSpace
};

struct Burst {
    double time = 0.0;  // seconds into each cycle of the system's duration
    int count = 0;
};

struct ColorKey {
    float time = 0.0f;  // normalised age, 0..1
    Color color = Color::White();
};

class ParticleSystem : public Component {
public:
    // ---- settings (read when particles are born unless stated)
    double duration = 5.0;  // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;  // play whenever the component becomes active
    int maxParticles = 1000;
    float emissionRate = 10.0f;  // particles per second
    std::vector<Burst> bursts;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;      // along the emission direction
    Vector3 direction{0, 1, 0};   // in the system node's frame
    float spreadDegrees = 25.0f;  // random cone half-angle around direction
    Vector3 startVelocity;        // added to every particle, node frame
    float startSize = 1.0f;
    float startRotation = 0.0f;        // degrees
    float startRotationSpread = 0.0f;  // +- degrees of random turn on top
    float angularVelocity = 0.0f;      // degrees per second
    Color startColor = Color::White();
    std::vector<ColorKey> colorOverLifetime;  // empty: constant; applied every step
    Vector3 gravity;                          // simulation space, units per second^2
    SimulationSpace simulationSpace = SimulationSpace::Local;
    Ref<Node> customSimulationSpace;  // used with SimulationSpace::Custom
    std::uint32_t seed = 12345;

    // ---- control
    void Play();
    // Stops emitting; live particles play out (or vanish with clear).
    void Stop(bool clear = false);
    void Pause() { m_paused = true; }
    void Clear() { m_particles.clear(); }
    // Starts the random sequence again from seed (after changing seed, for instance).
    void ResetRandom() { m_rng = seed != 0 ? seed : 1u; }
    void Emit(int count);
    // Runs dt seconds of emission and motion (Update calls this with the frame time).
    void Simulate(double dt);

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isEmitting() const {
        return m_playing && !m_paused && (looping || m_cycleTime < duration);
    }
    // Still emitting or with particles left: what "the effect is still running" means.
    bool IsAlive() const { return isEmitting() || !m_particles.empty(); }
    double time() const { return m_cycleTime; }

    // ---- particle access
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles by the first count of in (at most maxParticles); ones whose
    // lifetime has run out are dropped.
    void SetParticles(std::span<const Particle> in, int count);
    void SetParticles(std::span<const Particle> in) {
        SetParticles(in, static_cast<int>(in.size()));
    }

    // Simulation space <-> world, for renderers and for code placing particles.
    Matrix4x4 SimulationToWorld() const;
    // The node whose frame the particles live in; null for world space.
    const Node* SpaceNode() const;
    Vector3 ToSimulationSpace(Vector3 worldPoint) const;

    Color ColorAt(float normalizedAge) const;

protected:
    void Awake() override;
    // With playOnAwake, every activation starts the effect afresh (a reused effect replays).
    void OnEnable() override;
    void Update() override;

private:
    float Random01();
    void EmitOne();

    std::vector<Particle> m_particles;
    double m_cycleTime = 0.0;
    double m_emitCarry = 0.0;
    std::uint32_t m_rng = 0;
    bool m_playing = false;
    bool m_paused = false;
};

}  // namespace engine::fx
