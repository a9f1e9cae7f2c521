/*
 * Runs node, component and setter tweens through the real engine loop and checks the values
 * between start and end, the callbacks and the clean-up. A test starts tweens, moves time on with
 * Frame and reads the target. Linear easing is set wherever a value on the way is checked, so that
 * it is plain proportion. What becomes of a tween when its target is destroyed, killed or paused
 * is checked through ActiveCount, the counters and the values that stop changing.
 */
#include "engine/tween/NodeTweens.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::Counter;

// A component with an alpha, like a UI graphic.
class Faded : public Component, public IAlphaTarget {
public:
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1.0f;
};

struct NodeTweensTest : ::testing::Test {
    World world;
    double now = 0.0;

    NodeTweensTest() { Frame(0.0); }  // the first frame only sets the time base
    // Takes a step and hands the loop the absolute time, so the test clock can only be moved
    // through here if steps are to match.
    void Frame(double dt) {
        now += dt;
        Engine::Current().loop().RunFrameAt(now);
    }
};

TEST_F(NodeTweensTest, MoveScaleAndRotateRunOnEngineTimeToExactEnds) {
    Node* parent = Node::Create("parent");
    parent->SetLocalPosition({100, 0, 0});
    Node* node = Node::Create("node", parent);
    Counter done;
    // Move works in world space. The parent puts the node at x = 100, so a quarter of the way to
    // 110 is 102.5; a local move would have given other numbers.
    Move(node, {110, 20, 0}, 1.0)->SetEase(Ease::Linear).OnComplete(done.AsAction());
    Scale(node, 3.0f, 0.5)->SetEase(Ease::Linear);
    LocalRotate(node, {0, 0, 90}, 1.0)->SetEase(Ease::Linear);
    // The scale tween lasts half a second, so it is halfway from 1 to 3 at this point, while the
    // other two are at a quarter.
    Frame(0.25);
    EXPECT_NEAR(node->position().x, 102.5f, 1e-4f);
    EXPECT_NEAR(node->localScale().x, 2.0f, 1e-5f);
    Frame(0.75);
    EXPECT_NEAR(node->position().x, 110.0f, 1e-4f);
    EXPECT_NEAR(node->position().y, 20.0f, 1e-4f);
    EXPECT_EQ(node->localScale(), Vector3(3, 3, 3));
    EXPECT_NEAR(node->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(done.hits, 1);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(NodeTweensTest, FastRotationTakesTheShortWayRound) {
    Node* node = Node::Create("spinner");
    node->SetLocalEulerAngles({0, 0, 350});
    LocalRotate(node, {0, 0, 10}, 1.0)->SetEase(Ease::Linear);
    Frame(0.5);
    const float z = node->localEulerAngles().z;
    // From 350 to 10 the short way is 20 degrees through zero. Halfway is 0, which rounding may
    // report as just under 360, so both ends of the range are accepted.
    EXPECT_TRUE(z < 1e-2f || z > 360.0f - 1e-2f) << z;

    Node* spun = Node::Create("spun");
    auto turns = LocalRotate(spun, {0, 0, 720}, 1.0, RotateMode::FastBeyond360);
    turns->SetEase(Ease::Linear);
    // An eighth of 720 degrees is 90. The short way would not have moved at all, since 720 is the
    // same direction as 0.
    Frame(0.125);  // a quarter of the first turn
    EXPECT_NEAR(spun->localEulerAngles().z, 90.0f, 1e-2f);
}

TEST_F(NodeTweensTest, ATweenDiesWithItsNodeWithoutCompleting) {
    Node* node = Node::Create("doomed");
    Counter done;
    Counter killed;
    auto tween = Move(node, {10, 0, 0}, 1.0);
    tween->OnComplete(done.AsAction()).OnKill(killed.AsAction());
    auto seq = TweenManager::Current().NewSequence();
    // The callback sits after the one-second scale. It shares its counter with the move's
    // completion, which must never fire.
    seq->Append(Scale(node, 2.0f, 1.0)).AppendCallback(done.AsAction());
    Frame(0.5);
    Node::Destroy(node);
    Frame(0.1);
    Frame(1.0);  // the node is freed by now
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(killed.hits, 1);
    // The sequence itself is not the node's: it plays on with an inert part.
    EXPECT_FALSE(seq->IsActive());
    // The single hit comes from the sequence's callback, reached in the last frame at 1.6 seconds;
    // a completed move would have made it two.
    EXPECT_EQ(done.hits, 1);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(NodeTweensTest, KillByTargetAndPausedEngine) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    Move(a, {10, 0, 0}, 1.0)->SetEase(Ease::Linear);
    Scale(a, 5.0f, 1.0);
    Move(b, {10, 0, 0}, 1.0)->SetEase(Ease::Linear);
    Frame(0.5);
    // Returns how many tweens it ended, here the move and the scale of a; b goes on.
    EXPECT_EQ(Kill(a), 2);
    Engine::Current().loop().SetPaused(true);
    Frame(0.3);
    EXPECT_NEAR(b->position().x, 5.0f, 1e-4f);  // nothing moves while paused
    Engine::Current().loop().SetPaused(false);
    // Time spent paused is dropped and not caught up: b has run for 0.5 + 0.25 seconds and stands
    // at 7.5. Counting the paused 0.3 would have finished the move.
    Frame(0.25);
    EXPECT_NEAR(a->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(b->position().x, 7.5f, 1e-4f);
}

TEST_F(NodeTweensTest, FadeOfAComponentStopsWhenItIsDestroyed) {
    Node* node = Node::Create("image");
    Faded* image = node->AddComponent<Faded>();
    Fade(image, 0.0f, 1.0)->SetEase(Ease::Linear);
    Frame(0.5);
    EXPECT_FLOAT_EQ(image->alpha, 0.5f);
    // The node itself lives on, so the tween has to follow the component it was given.
    Component::Destroy(image);
    Frame(0.1);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(NodeTweensTest, ColourFadeAndFillAmountThroughSetters) {
    struct Tinted : IColorTarget {
        Color c{1, 0, 0, 1};
        Color GetColor() const override { return c; }
        void SetColor(const Color& v) override { c = v; }
    } tinted;
    ColorTo(&tinted, Color{0, 0, 1, 1}, 1.0)->SetEase(Ease::Linear);
    testing::Box fill{0.0f};
    // The getter and setter stand in for an interface, and the box's address serves as the target.
    // The fill takes two seconds, so it is at a quarter after half a second.
    FillAmount(&fill, Delegate<float()>::Bind<&testing::Box::Get>(&fill),
               Delegate<void(float)>::Bind<&testing::Box::Set>(&fill), 1.0f, 2.0)
        ->SetEase(Ease::Linear);
    Frame(0.5);
    EXPECT_FLOAT_EQ(tinted.c.r, 0.5f);
    EXPECT_FLOAT_EQ(tinted.c.b, 0.5f);
    EXPECT_FLOAT_EQ(fill.value, 0.25f);
    Frame(0.5);
    EXPECT_EQ(tinted.c, (Color{0, 0, 1, 1}));
    // Fading a colour target changes alpha alone, so blue must still be 1 afterwards.
    Fade(&tinted, 0.0f, 0.5)->SetEase(Ease::Linear);
    Frame(0.25);
    EXPECT_FLOAT_EQ(tinted.c.a, 0.5f);
    EXPECT_EQ(tinted.c.b, 1.0f);
}

}  // namespace
}  // namespace engine::tween
