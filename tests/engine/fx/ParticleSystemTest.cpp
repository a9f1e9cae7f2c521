/*
 * Checks the particle simulation by its numbers, without drawing. Straight gives a system with no
 * spread and no emission rate, so counts and positions can be worked out by hand. Tests then
 * advance it directly with Simulate, or through the frame loop in the last one, and read the
 * particles back.
 */
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine::fx {
namespace {

struct ParticleSystemTest : ::testing::Test {
    World world;
    Node* node = Node::Create("fx");

    // A system whose particles fly straight along +x at 2 units per second.
    ParticleSystem* Straight() {
        auto* ps = node->AddComponent<ParticleSystem>();
        ps->emissionRate = 0.0f;
        ps->startSpeed = 2.0f;
        ps->direction = {1, 0, 0};
        ps->spreadDegrees = 0.0f;
        ps->startLifetime = 1.0f;
        return ps;
    }
    static void Run(ParticleSystem* ps, double seconds, double step = 0.02) {
        // The margin stops rounding in t from causing an extra step when seconds is a multiple of
        // step.
        for (double t = 0; t + 1e-9 < seconds; t += step) {
            ps->Simulate(step);
        }
    }
};

TEST_F(ParticleSystemTest, RateAndBurstsPerCycleThenTheSystemDies) {
    auto* ps = Straight();
    ps->emissionRate = 10.0f;
    ps->bursts = {{0.0, 5}, {0.5, 3}};
    ps->duration = 1.0;
    ps->looping = false;
    ps->startLifetime = 0.3f;
    ps->Simulate(0.25);
    // The burst at time 0 gives 5. The rate gives 10 * 0.25 = 2.5, of which the 2 whole particles
    // appear; the burst at 0.5 is still ahead.
    EXPECT_EQ(ps->particleCount(), 5 + 2);
    // Brings the total to the full duration of one second, where a system that does not loop stops
    // emitting.
    Run(ps, 0.75, 0.05);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());  // the last particles still fly
    // Slightly longer than the 0.3 s lifetime, so even the youngest particle expires.
    ps->Simulate(0.31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ALongStepFiresEveryCyclesBurstAndRespectsTheMaximum) {
    auto* ps = Straight();
    ps->duration = 1.0;
    ps->bursts = {{0.0, 4}};
    ps->startLifetime = 10.0f;
    // The step covers the cycle starts at 0, 1 and 2 seconds: 3 * 4 = 12 particles, and a lifetime
    // of 10 seconds keeps them all.
    ps->Simulate(2.5);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->maxParticles = 14;
    // Passes the cycle start at 3 seconds. Four more would make 16, but the maximum lets in just
    // 2.
    ps->Simulate(1.0);
    EXPECT_EQ(ps->particleCount(), 14);
    EXPECT_TRUE(ps->IsAlive());
    // Passing true removes the living particles too; otherwise they would keep the system alive.
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, MotionGravityAndColourOverLife) {
    auto* ps = Straight();
    ps->gravity = {0, -4, 0};
    ps->startColor = Color{1, 1, 1, 1};
    ps->colorOverLifetime = {{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 0, 0, 0}}};
    ps->Emit(1);
    // Gravity changes the velocity before the position moves: -4 * 0.5 = -2, then -2 * 0.5 = -1.
    // Moving first would leave y at 0. Half the lifetime has passed, so the colour is midway
    // between its keys.
    ps->Simulate(0.5);
    const Particle& p = ps->particles().front();
    EXPECT_FLOAT_EQ(p.velocity.y, -2.0f);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.position.y, -1.0f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.color.r, 1.0f);
}

TEST_F(ParticleSystemTest, SimulationSpaces) {
    node->SetLocalPosition({5, 0, 0});
    Node* custom = Node::Create("target");
    custom->SetLocalPosition({2, 1, 0});
    struct Case {
        SimulationSpace space;
        Vector3 born;  // where a particle starts, in simulation space
    };
    // The emitter is at (5,0,0) and the custom node at (2,1,0), so in custom space the particle
    // starts at (5 - 2, 0 - 1, 0) = (3,-1,0).
    for (const Case& c :
         {Case{SimulationSpace::Local, {0, 0, 0}}, Case{SimulationSpace::World, {5, 0, 0}},
          Case{SimulationSpace::Custom, {3, -1, 0}}}) {
        auto* ps = Straight();
        ps->simulationSpace = c.space;
        // Set in all three cases, yet the local and world results must not depend on it.
        ps->customSimulationSpace = custom;
        ps->Emit(1);
        EXPECT_EQ(ps->particles().front().position, c.born);
        // Particles are drawn through SimulationToWorld: all start at the emitter.
        const Vector3 atWorld = ps->SimulationToWorld().MultiplyPoint3x4(c.born);
        EXPECT_NEAR(atWorld.x, 5.0f, 1e-5f);
        EXPECT_NEAR(atWorld.y, 0.0f, 1e-5f);
        EXPECT_EQ(ps->ToSimulationSpace({5, 0, 0}), c.born);
    }
}

TEST_F(ParticleSystemTest, ParticlesReadIntoABufferAndWrittenBack) {
    auto* ps = Straight();
    ps->maxParticles = 4;
    ps->Emit(3);
    std::vector<Particle> buffer(static_cast<std::size_t>(ps->maxParticles));
    const int n = ps->GetParticles(buffer);
    ASSERT_EQ(n, 3);
    buffer[0].position = {7, 7, 7};
    buffer[1].remainingLifetime = 0.0f;  // written back dead: dropped
    ps->SetParticles(buffer, n);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(ps->particles()[0].position, Vector3(7, 7, 7));
    // More than the maximum, or than the buffer holds, is cut off.
    std::vector<Particle> many(10);
    // Three limits meet: 50 asked for, 10 in the buffer and a maximum of 4, and the smallest wins.
    // The call replaces the previous two particles and does not add to them.
    ps->SetParticles(many, 50);
    EXPECT_EQ(ps->particleCount(), 4);
    std::vector<Particle> small(1);
    EXPECT_EQ(ps->GetParticles(small), 1);
}

TEST_F(ParticleSystemTest, PlaysOnAwakeInTheFrameLoop) {
    auto* ps = Straight();
    ps->emissionRate = 50.0f;
    FrameLoop& loop = Engine::Current().loop();
    loop.RunFrameAt(0.0);
    loop.RunFrameAt(0.1);
    loop.RunFrameAt(0.2);
    // The first frame has no time step, so the two later ones make 0.2 s: 50 * 0.2 = 10. Nothing
    // here calls for a start; an active node is enough.
    EXPECT_EQ(ps->particleCount(), 10);
}

}  // namespace
}  // namespace engine::fx
