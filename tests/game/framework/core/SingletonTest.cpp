/*
 * Checks services that are made on first request: Instance takes a component that already exists
 * or adds a node named after the type, and returns null once the service was destroyed or the
 * World is shutting down. Each test builds its own World, because this state belongs to the World.
 * A further test covers the controller that registers itself on its first frame and then runs
 * coroutines.
 */
#include "game/framework/core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/framework/core/MonoMgr.h"
#include "game/framework/core/TypeName.h"

using engine::Engine;
using engine::Node;
using engine::World;

namespace {
class AudioService : public Singleton<AudioService> {};
class Keeper : public Singleton<Keeper> {};
namespace inner {
struct Nested {};
}  // namespace inner

// Counts before it waits, so starting it adds one and each later frame adds another. The counter
// must outlive the routine.
engine::Routine Tick(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::WaitFrame{};
    }
}
}  // namespace

TEST(Singleton, MakesANodeNamedAfterTheTypeOnce) {
    World world;
    AudioService* a = AudioService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->node()->name(), "AudioService");
    EXPECT_EQ(AudioService::Instance(), a);
    EXPECT_EQ(Engine::Current().scenes().activeScene().rootCount(), 1u);
    EXPECT_EQ(TypeNameOf<inner::Nested>(), "Nested");
}

// The component sits on a child node, so the search has to go below the roots. A root count of 2
// would mean that a second service was made.
TEST(Singleton, TakesAnExistingComponentFirst) {
    World world;
    Node* holder = Node::Create("holder");
    Node* deep = Node::Create("deep", holder);
    Keeper* k = deep->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), k);
    EXPECT_EQ(Engine::Current().scenes().activeScene().rootCount(), 1u);
}

TEST(Singleton, DestroyingTheNodeSetsTheFlagForThatWorldOnly) {
    {
        World world;
        AudioService* a = AudioService::Instance();
        EXPECT_FALSE(AudioService::Destory());
        Node::Destroy(a->node());
        // Carries out the pending destruction without running a frame, so the flag can be checked
        // next.
        Engine::Current().loop().FlushDestroyed();
        EXPECT_TRUE(AudioService::Destory());
        EXPECT_EQ(AudioService::Instance(), nullptr);
        EXPECT_EQ(Engine::Current().scenes().Find("AudioService"), nullptr);  // none remade
        EXPECT_NE(Keeper::Instance(), nullptr);  // other types are unaffected
    }
    World fresh;
    EXPECT_FALSE(AudioService::Destory());
    EXPECT_NE(AudioService::Instance(), nullptr);
}

namespace {
// Two services that ask for each other while they are being made.
class Radio;
class Speaker : public Singleton<Speaker> {
public:
    Radio* radio = nullptr;
    Speaker* self = nullptr;

protected:
    // Defined after Radio, because calling Radio::Instance needs the complete type.
    void Awake() override;
};
class Radio : public Singleton<Radio> {
public:
    Speaker* speaker = nullptr;

protected:
    void Awake() override { speaker = Speaker::Instance(); }
};
// Runs while the outer Speaker::Instance call is still in progress. Both this request and the one
// from Radio's Awake must get the same unfinished object; making another would start the cycle
// again.
void Speaker::Awake() {
    self = Speaker::Instance();
    radio = Radio::Instance();
}
}  // namespace

TEST(Singleton, ServicesMayAskForEachOtherWhileBeingMade) {
    World world;
    Speaker* speaker = Speaker::Instance();
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->self, speaker);
    ASSERT_NE(speaker->radio, nullptr);
    EXPECT_EQ(speaker->radio->speaker, speaker);
    EXPECT_EQ(Radio::Instance(), speaker->radio);
    EXPECT_EQ(Engine::Current().scenes().activeScene().rootCount(), 2u);  // one node each
}

TEST(MonoMgr, ControllerRegistersWhenItStartsAndHostsRoutines) {
    World world;
    Node* n = Node::Create("mono");
    n->AddComponent<MonoController>();
    EXPECT_FALSE(MonoMgr::Instance().mono);
    auto& loop = Engine::Current().loop();
    loop.RunFrameAt(0.0);
    ASSERT_TRUE(MonoMgr::Instance().mono);
    EXPECT_TRUE(n->IsPersistent());

    int ticks = 0;
    MonoMgr::Instance().mono->StartCoroutine(Tick(&ticks));
    loop.RunFrameAt(0.1);
    // One tick from the start of the routine and one from the frame at 0.1.
    EXPECT_EQ(ticks, 2);
}

namespace {
// Asks for another service while the World shuts down.
class LateAsker : public engine::Component {
public:
    // Points to a bool outside the World, so the result can be read after the World is gone.
    bool* gotNull = nullptr;

protected:
    void OnDestroy() override { *gotNull = AudioService::Instance() == nullptr; }
};
}  // namespace

// AudioService was not made in this World, so the null comes from the shutdown and not from an
// earlier destruction.
TEST(Singleton, InstanceDuringShutdownYieldsNothing) {
    bool gotNull = false;
    {
        World world;
        Node::Create("late")->AddComponent<LateAsker>()->gotNull = &gotNull;
    }
    EXPECT_TRUE(gotNull);
}
