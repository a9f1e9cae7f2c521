/*
 * Keeps a list of live particles and advances it by time steps. Each frame Update passes the frame
 * time to Simulate, which first ages and moves the existing particles and then walks the emission
 * cycle, adding new ones through Emit and EmitOne. Play, Stop and the pause flag decide whether
 * that second half runs, while m_cycleTime and m_emitCarry hold its progress between steps.
 * SpaceNode settles which frame the positions are in, and emission and the space conversions both
 * follow it.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine::fx {
namespace {

Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Any two unit vectors perpendicular to dir and to each other.
void Basis(Vector3 dir, Vector3& u, Vector3& v) {
    // A helper nearly parallel to dir would make the cross product vanish, so directions close to
    // vertical use the x axis. dir must have unit length, because v is not normalised.
    const Vector3 helper = std::fabs(dir.y) < 0.99f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    u = Vector3::Cross(dir, helper).Normalized();
    v = Vector3::Cross(dir, u);
}

}  // namespace

void ParticleSystem::Awake() {
    // Zero is replaced because xorshift maps 0 to 0 and would then return nothing else.
    m_rng = seed != 0 ? seed : 1u;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        // Stop also lifts a pause; otherwise Play would merely resume the old run. The random
        // sequence is not restarted here.
        Stop(true);
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(Time::Current().deltaTime);
}

// A paused system resumes where it was, one that is emitting is left alone, and otherwise a new
// cycle begins. A finished non-looping run still has m_playing set but no longer emits, so it
// starts again. Live particles are kept.
void ParticleSystem::Play() {
    if (m_paused) {
        m_paused = false;
        return;
    }
    if (m_playing && isEmitting()) {
        return;
    }
    if (m_rng == 0) {
        m_rng = seed != 0 ? seed : 1u;
    }
    m_playing = true;
    m_cycleTime = 0.0;
    m_emitCarry = 0.0;
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    m_paused = false;
    if (clear) {
        m_particles.clear();
    }
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and the same seed gives the same effect.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(m_rng >> 8) / static_cast<float>(1u << 24);
}

const Node* ParticleSystem::SpaceNode() const {
    switch (simulationSpace) {
        case SimulationSpace::Local:
            return node();
        case SimulationSpace::World:
            return nullptr;
        case SimulationSpace::Custom:
            // If this gives null, callers treat the particles as living in world space.
            return customSimulationSpace.Get();
    }
    return nullptr;
}

Matrix4x4 ParticleSystem::SimulationToWorld() const {
    const Node* space = SpaceNode();
    return space ? space->localToWorld() : Matrix4x4::Identity();
}

Vector3 ParticleSystem::ToSimulationSpace(Vector3 worldPoint) const {
    const Node* space = SpaceNode();
    return space ? space->InverseTransformPoint(worldPoint) : worldPoint;
}

// Keys must be in ascending time order. Ages outside them take the nearest end colour; between
// keys at 0.2 and 0.6, age 0.3 blends by 0.25.
Color ParticleSystem::ColorAt(float age) const {
    if (colorOverLifetime.empty()) {
        return Color::White();
    }
    if (age <= colorOverLifetime.front().time) {
        return colorOverLifetime.front().color;
    }
    for (std::size_t i = 1; i < colorOverLifetime.size(); ++i) {
        const ColorKey& a = colorOverLifetime[i - 1];
        const ColorKey& b = colorOverLifetime[i];
        if (age <= b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? LerpColor(a.color, b.color, (age - a.time) / span) : b.color;
        }
    }
    return colorOverLifetime.back().color;
}

void ParticleSystem::EmitOne() {
    // At the limit the new particle is dropped silently, before any random number is drawn.
    if (static_cast<int>(m_particles.size()) >= maxParticles) {
        return;
    }
    Vector3 dir = direction.SqrMagnitude() > 0.0f ? direction.Normalized() : Vector3{0, 1, 0};
    if (spreadDegrees > 0.0f) {
        Vector3 u;
        Vector3 v;
        Basis(dir, u, v);
        const float theta = Random01() * spreadDegrees * math::kDeg2Rad;
        const float phi = Random01() * 2.0f * math::kPi;
        // theta tilts away from the axis and phi turns around it. As u and v are perpendicular to
        // dir, the result keeps unit length and startSpeed stays the true speed.
        dir = dir * std::cos(theta) + (u * std::cos(phi) + v * std::sin(phi)) * std::sin(theta);
    }
    const Vector3 localVelocity = dir * startSpeed + startVelocity;

    Particle p;
    p.randomSeed = m_rng;
    p.startLifetime = std::max(0.0f, startLifetime);
    p.remainingLifetime = p.startLifetime;
    p.startSize = startSize;
    p.size = startSize;
    p.rotation = startRotation;
    if (startRotationSpread > 0.0f) {
        p.rotation += (Random01() * 2.0f - 1.0f) * startRotationSpread;
    }
    p.angularVelocity = angularVelocity;
    p.startColor = startColor;
    p.color = startColor * ColorAt(0.0f);
    const Node* self = node();
    // Local particles need no conversion; for the other spaces, position and velocity go through
    // world coordinates first.
    if (simulationSpace == SimulationSpace::Local || !self) {
        p.velocity = localVelocity;
    } else {
        const Vector3 worldPos = self->position();
        const Vector3 worldVel = self->TransformVector(localVelocity);
        const Node* space = SpaceNode();
        p.position = space ? space->InverseTransformPoint(worldPos) : worldPos;
        p.velocity = space ? space->InverseTransformVector(worldVel) : worldVel;
    }
    if (p.remainingLifetime > 0.0f) {
        m_particles.push_back(p);
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleSystem::Simulate(double dt) {
    // Written as a negation so that a NaN step is rejected along with zero and negative ones.
    if (m_paused || !(dt > 0.0)) {
        return;
    }
    const float fdt = static_cast<float>(dt);
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.remainingLifetime -= fdt;
        if (p.remainingLifetime <= 0.0f) {
            // The index stays put so that the particle moved in from the back is stepped as well.
            p = m_particles.back();  // order is not kept
            m_particles.pop_back();
            continue;
        }
        p.velocity += gravity * fdt;
        p.position += p.velocity * fdt;
        p.rotation += p.angularVelocity * fdt;
        // Starts from startColor, since multiplying the current colour would compound the tint at
        // every step.
        p.color = p.startColor * ColorAt(p.NormalizedAge());
        ++i;
    }

    // Motion is already done, so particles born below begin at age 0. With a duration of zero a
    // looping system would take empty steps for ever.
    if (!m_playing || duration <= 0.0) {
        return;
    }
    // Walk cycle by cycle so each cycle's bursts fire once even in a long step.
    double remaining = dt;
    while (remaining > 0.0 && isEmitting()) {
        // A step ends at the cycle's end: with duration 5, cycle time 4.9 and dt 0.3, it takes 0.1
        // and then 0.2 from the new cycle.
        const double step = std::min(remaining, duration - m_cycleTime);
        const double from = m_cycleTime;
        const double to = m_cycleTime + step;
        for (const Burst& b : bursts) {
            // The range is half-open, so a burst on a step boundary fires once, and one at exactly
            // duration does not fire.
            if (b.time >= from && b.time < to) {
                Emit(b.count);
            }
        }
        m_emitCarry += emissionRate * step;
        const int n = static_cast<int>(m_emitCarry);
        // The fraction waits for later steps: at rate 10, a step of 0.25 gives 2.5, emits 2 and
        // keeps 0.5, and the next such step emits 3.
        m_emitCarry -= n;
        Emit(n);
        m_cycleTime = to;
        remaining -= step;
        if (m_cycleTime >= duration) {
            if (!looping) {
                // Leaves m_cycleTime at the end of the cycle, which makes isEmitting false.
                break;
            }
            m_cycleTime = 0.0;
        }
    }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), m_particles.size());
    std::copy_n(m_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

// Expired particles are removed after the count is applied, so fewer than count may remain. The
// input must not be a view of this system's own list, because assign overwrites it.
void ParticleSystem::SetParticles(std::span<const Particle> in, int count) {
    const std::size_t n =
        std::min<std::size_t>({static_cast<std::size_t>(std::max(0, count)), in.size(),
                               static_cast<std::size_t>(std::max(0, maxParticles))});
    m_particles.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

}  // namespace engine::fx
