/*
 * Drives CEffectPools and EffectAutoDestroy through the engine's frame loop in steps of 0.02 s and
 * checks when an effect ends and whether it is then destroyed or parked for reuse. A test sets the
 * EffectFactory fields, hands its Template() to CreateEffect, runs frames and looks at the node
 * through a Ref, which turns false once the node is destroyed. The factory counts its runs, so a
 * reused effect can be told from a newly built one. Game time moves on only in Frame(), which
 * keeps the expected end times exact to a few frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "game/framework/pools/Pools.h"

namespace {

using engine::Node;
using engine::Ref;
using engine::Vector3;
using engine::fx::ParticleSystem;

constexpr double kFrame = 0.02;

// An effect made of particle systems that emit one burst and stop; each entry is a system's
// particle lifetime. Counts how often the factory ran.
struct EffectFactory {
    // Two different lifetimes by default, so the effect as a whole is over only when the longer
    // one, 0.5 s, has run out.
    std::vector<float> lifetimes{0.3f, 0.5f};
    int ResGID = 7;
    bool PutInPools = false;
    bool checkPar = true;
    float maxDelayTime = 3.0f;
    int made = 0;

    Node* Make(Node* parent) {
        ++made;
        Node* root = Node::Create("effect", parent);
        for (float life : lifetimes) {
            auto* ps = Node::Create("sparks", root)->AddComponent<ParticleSystem>();
            ps->looping = false;
            ps->duration = 0.1;
            // With no steady emission the burst at time 0 is the only source of particles, so each
            // system dies one lifetime after it starts.
            ps->emissionRate = 0.0f;
            ps->bursts = {{0.0, 3}};
            ps->startLifetime = life;
        }
        auto* ead = root->AddComponent<EffectAutoDestroy>();
        ead->ResGID = ResGID;
        ead->PutInPools = PutInPools;
        ead->checkPar = checkPar;
        ead->maxDelayTime = maxDelayTime;
        return root;
    }
    // The ResGID is copied here, while Make reads the other fields when it is called, so a test
    // must set the fields before it creates the effect. The delegate holds a pointer to this
    // factory, which must therefore outlive the template.
    EffectTemplate Template() {
        return {ResGID, engine::Delegate<Node*(Node*)>::Bind<&EffectFactory::Make>(this)};
    }
};

struct EffectPoolsTest : ::testing::Test {
    engine::World world;
    // Declared after world, because members are built in order and nodes need a World to live in.
    CEffectPools* pools = Node::Create("CEffectPools")->AddComponent<CEffectPools>();
    EffectFactory factory;
    double now = 0.0;

    EffectPoolsTest() { Frame(); }  // the pool starts

    void Frame() {
        now += kFrame;
        engine::Engine::Current().loop().RunFrameAt(now);
    }
    // The small slack absorbs the rounding error of summed frame steps, which could otherwise add
    // a frame: 0.98 s gives 49 frames, not 50.
    void RunFor(double seconds) {
        const double end = now + seconds;
        while (now + 1e-9 < end) {
            Frame();
        }
    }
    // Passing true includes systems under inactive nodes, which matters because a parked effect is
    // inactive.
    static bool AnyAlive(Node* effect) {
        for (ParticleSystem* ps : effect->GetComponentsInChildren<ParticleSystem>(true)) {
            if (ps->IsAlive()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(EffectPoolsTest, StartingRegistersThePool) {
    EXPECT_EQ(CEffectPools::_instance.Get(), pools);
}

TEST_F(EffectPoolsTest, AnEffectFinishesAtTheFirstCheckAfterItsParticlesDie) {
    Ref<Node> effect =
        pools->CreateEffect(factory.Template(), Vector3{2, 3, 0}, engine::Quaternion::Identity());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->position(), Vector3(2, 3, 0));
    double diedAt = -1.0;
    // The loop ends when the Ref goes false; the limit of 2.0 s, well below maxDelayTime, stops it
    // if the effect never finishes. The Ref is tested again after Frame(), since that frame may
    // have destroyed the node.
    while (effect && now < 2.0) {
        Frame();
        if (diedAt < 0.0 && effect && !AnyAlive(effect.Get())) {
            diedAt = now;
        }
    }
    ASSERT_GT(diedAt, 0.0);
    EXPECT_FALSE(effect);
    // Gone within one check interval (plus the frame of the destroy) of the last death, long
    // before maxDelayTime.
    EXPECT_NEAR(diedAt, 0.52, 0.05);
    EXPECT_LE(now - diedAt, 0.1 + 2 * kFrame);
}

TEST_F(EffectPoolsTest, WithoutWatchingParticlesItFinishesAfterMaxDelayTime) {
    factory.checkPar = false;
    factory.maxDelayTime = 1.0f;
    Ref<Node> effect = pools->CreateEffect(factory.Template());
    EXPECT_EQ(effect->position(), Vector3(1, 1, 1));
    // Creation is at 0.02 s, so the two runs stop at 1.00 s and 1.14 s, on either side of the
    // one-second delay. The particles are dead long before the first stop, yet the effect is still
    // there.
    RunFor(0.98);
    EXPECT_TRUE(effect);
    RunFor(0.14);
    EXPECT_FALSE(effect);
}

TEST_F(EffectPoolsTest, DeadSystemsOfAnUnpooledEffectGoFirst) {
    factory.lifetimes = {0.2f, 2.0f};
    Node* effect = pools->CreateEffect(factory.Template());
    const auto systems = effect->GetComponentsInChildren<ParticleSystem>(true);
    Ref<ParticleSystem> shortLived = systems[0];
    Ref<ParticleSystem> longLived = systems[1];
    // At about 0.62 s the 0.2 s system is long dead and removed by itself, while the 2 s system
    // keeps the effect going.
    RunFor(0.6);
    EXPECT_FALSE(shortLived);
    EXPECT_TRUE(longLived);
}

TEST_F(EffectPoolsTest, PooledEffectsAreParkedAndHandedOutAgain) {
    factory.PutInPools = true;
    factory.lifetimes = {0.2f, 0.2f};
    pools->showNumber = true;
    Ref<Node> first = pools->CreateEffect(factory.Template());
    RunFor(0.6);
    ASSERT_TRUE(first);  // parked, not destroyed
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pools->dictPools.at(factory.ResGID).Count(), 1);
    // Unlike an unpooled effect, one bound for the pool must keep its dead systems, or it would
    // have nothing to play on its next use.
    EXPECT_EQ(first->GetComponentsInChildren<ParticleSystem>(true).size(), 2u);

    // The counting routine waits for a quiet second before it counts.
    EXPECT_EQ(pools->_allNumber, 0);
    RunFor(1.6);
    EXPECT_EQ(pools->_allNumber, 1);

    Node* again =
        pools->CreateEffect(factory.Template(), Vector3{5, 0, 0}, engine::Quaternion::Identity());
    EXPECT_EQ(again, first.Get());
    // Still one factory run, so the second CreateEffect was served from the pool.
    EXPECT_EQ(factory.made, 1);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->position(), Vector3(5, 0, 0));
    EXPECT_EQ(pools->dictPools.at(factory.ResGID).Count(), 0);
    // The reused effect plays again and is parked again when done.
    Frame();
    EXPECT_TRUE(AnyAlive(again));
    RunFor(0.6);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pools->dictPools.at(factory.ResGID).Count(), 1);
}

TEST_F(EffectPoolsTest, WithPoolingOffEffectsAreDestroyedAndBuiltAnew) {
    // The pool's own switch wins over the effect's PutInPools flag: the node is destroyed at its
    // end and no entry appears in dictPools.
    pools->_isOpen = false;
    factory.PutInPools = true;
    factory.lifetimes = {0.2f};
    Ref<Node> first = pools->CreateEffect(factory.Template());
    RunFor(0.6);
    EXPECT_FALSE(first);
    EXPECT_TRUE(pools->dictPools.empty());
    pools->CreateEffect(factory.Template());
    EXPECT_EQ(factory.made, 2);

    Ref<Node> loose = Node::Create("loose");
    pools->PutInPools(3, loose.Get());
    Frame();
    EXPECT_FALSE(loose);
}

TEST_F(EffectPoolsTest, PutTakeAndInit) {
    EXPECT_EQ(pools->GetTransFormFromPools(1), nullptr);
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    pools->PutInPools(1, a);
    pools->PutInPools(1, b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FLOAT_EQ(pools->idleTime, static_cast<float>(engine::Time::Current().time));
    EXPECT_EQ(pools->GetTransFormFromPools(1), a);  // oldest first
    Node::Destroy(b);
    // Lets the destroy take effect while b is still queued, so the next lookup meets a dead entry.
    Frame();
    EXPECT_EQ(pools->GetTransFormFromPools(1), nullptr);  // freed meanwhile: skipped
    pools->PutInPools(2, Node::Create("c"));
    pools->InitPools();
    EXPECT_TRUE(pools->dictPools.empty());
}

TEST_F(EffectPoolsTest, DisablingTheComponentFinishesTheEffect) {
    Ref<Node> effect = pools->CreateEffect(factory.Template());
    // Only one frame has passed and the particles live at least 0.3 s, so the end seen below can
    // come only from the disabling.
    Frame();
    effect->GetComponent<EffectAutoDestroy>()->SetEnabled(false);
    Frame();
    EXPECT_FALSE(effect);
}

}  // namespace
