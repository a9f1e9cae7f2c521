/*
 * Steps one emitter through hand-picked frame times and checks how ParticleTarget moves its
 * particles: they rest until delaytime, then close in on the target at a rate set by speed. The
 * times are passed straight to RunFrameAt, so each position can be worked out beforehand.
 */
#include "game/framework/pools/ParticleTarget.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"

namespace {

using engine::Node;
using engine::Vector3;
using engine::fx::ParticleSystem;

TEST(ParticleTargetTest, ParticlesFlyIntoTheTargetAfterTheDelay) {
    engine::World world;
    Node* icon = Node::Create("icon");
    icon->SetLocalPosition({10, 0, 0});
    Node* effect = Node::Create("packets");
    auto* ps = effect->AddComponent<ParticleSystem>();
    ps->emissionRate = 0.0f;
    ps->startSpeed = 0.0f;
    // No start speed and a long life, so nothing but ParticleTarget moves the particles and none
    // dies during the test.
    ps->startLifetime = 100.0f;
    ps->maxParticles = 8;
    auto* target = effect->AddComponent<ParticleTarget>();
    target->targetTransform = icon;
    target->delaytime = 1.0f;
    target->speed = 0.5f;

    engine::FrameLoop& loop = engine::Engine::Current().loop();
    loop.RunFrameAt(0.0);
    loop.RunFrameAt(0.1);  // started: bound to the icon's frame
    EXPECT_EQ(ps->simulationSpace, engine::fx::SimulationSpace::Custom);
    // The buffer is sized from maxParticles, before any particle exists.
    EXPECT_EQ(target->particles.size(), 8u);
    ps->Emit(3);  // born at the effect, 10 units left of the icon
    // Positions are stored relative to the icon, so a particle at world 0 is held as -10 and must
    // be converted before comparing.
    const auto worldX = [&] {
        return ps->SimulationToWorld().MultiplyPoint3x4(ps->particles()[0].position).x;
    };
    loop.RunFrameAt(0.9);
    EXPECT_NEAR(worldX(), 0.0f, 1e-4f);  // still waiting
    loop.RunFrameAt(1.5);                // t = (1.5 - 1.0) * 0.5 = 0.25
    EXPECT_NEAR(worldX(), 2.5f, 1e-3f);
    loop.RunFrameAt(3.0);  // t = 1: on the icon
    EXPECT_NEAR(worldX(), 10.0f, 1e-3f);
    EXPECT_EQ(ps->particleCount(), 3);
}

}  // namespace
