/*
 * Runs single float tweens by hand through Step and Goto, then lets a TweenManager drive them
 * through Update. Each test animates a Box through its bound getter and setter, so its value shows
 * where the tween is and its set count shows whether the tween wrote at all. Counters bound as
 * actions record start, loop, completion and kill callbacks. FloatTo makes the tweens linear,
 * which lets the expected values be worked out as plain fractions of the duration.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::Box;
using testing::Counter;
using testing::FloatTo;

TEST(TweenTest, LandsExactlyOnTheEndValueAndHandsBackTheLeftover) {
    Box box{0.1f};
    auto t = FloatTo(box, 0.7f, 0.3);
    t->SetEase(Ease::OutBack);
    EXPECT_EQ(t->Step(0.1), 0.0);
    EXPECT_FALSE(t->IsComplete());
    // The two steps add up to 0.35 s against a duration of 0.3 s, so 0.05 s is left over for the
    // caller.
    EXPECT_NEAR(t->Step(0.25), 0.05, 1e-12);
    EXPECT_TRUE(t->IsComplete());
    // Compared exactly, not with a tolerance: OutBack overshoots on its way, and float
    // interpolation could miss 0.7 by a rounding error, yet the last write must be the end value
    // itself.
    EXPECT_EQ(box.value, 0.7f);
    // A finished tween hands the whole step back.
    EXPECT_EQ(t->Step(0.5), 0.5);
}

TEST(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Box box{0.0f};
    Counter started;
    auto t = FloatTo(box, 10.0f, 1.0);
    t->SetDelay(0.5).OnStart(started.AsAction());
    t->Step(0.4);
    EXPECT_EQ(box.sets, 0);
    EXPECT_EQ(started.hits, 0);
    box.value = 4.0f;  // moved by someone else before the tween starts
    // This step ends the 0.5 s delay exactly, with no play time left. The tween starts, reads 4 as
    // its start value and stays there.
    t->Step(0.1);
    EXPECT_EQ(started.hits, 1);
    EXPECT_EQ(box.value, 4.0f);
    t->Step(0.5);
    // Half-way from 4 to 10. A start value read at creation would have given 5.
    EXPECT_FLOAT_EQ(box.value, 7.0f);
    EXPECT_DOUBLE_EQ(t->FullDuration(), 1.5);
}

TEST(TweenTest, LoopsAtTheirTurningAndEndPoints) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        double at;
        float expected;
    };
    // From 0 to 1 in 1 s, linear.
    const Case cases[] = {
        {"restart mid second loop", LoopType::Restart, 3, 1.25, 0.25f},
        {"restart end", LoopType::Restart, 3, 3.0, 1.0f},
        {"yoyo at the turn", LoopType::Yoyo, 2, 1.0, 1.0f},
        {"yoyo coming back", LoopType::Yoyo, 2, 1.25, 0.75f},
        {"yoyo even loops end at the start", LoopType::Yoyo, 2, 2.0, 0.0f},
        {"yoyo odd loops end at the end", LoopType::Yoyo, 3, 3.0, 1.0f},
        {"incremental second loop", LoopType::Incremental, 3, 1.5, 1.5f},
        {"incremental accumulates", LoopType::Incremental, 3, 3.0, 3.0f},
        {"past the end stays at the end", LoopType::Incremental, 3, 7.0, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box{0.0f};
        auto t = FloatTo(box, 1.0f, 1.0);
        t->SetLoops(c.loops, c.type);
        t->Goto(c.at);
        EXPECT_FLOAT_EQ(box.value, c.expected);
        // One loop lasts 1 s, so the loop count is also the total time in seconds.
        EXPECT_EQ(t->IsComplete(), c.at >= c.loops);
    }
}

TEST(TweenTest, OneLargeStepFiresEveryLoopEndAndTheCompletionOnce) {
    Box box{0.0f};
    Counter loops;
    Counter done;
    auto t = FloatTo(box, 2.0f, 0.5);
    t->SetLoops(4, LoopType::Yoyo).OnStepComplete(loops.AsAction()).OnComplete(done.AsAction());
    // Four loops of 0.5 s use 2.0 s of the 2.2 s step. An even number of yoyo loops brings the box
    // back to 0.
    EXPECT_NEAR(t->Step(2.2), 0.2, 1e-12);
    EXPECT_EQ(loops.hits, 4);
    EXPECT_EQ(done.hits, 1);
    EXPECT_EQ(t->CompletedLoops(), 4);
    EXPECT_EQ(box.value, 0.0f);
}

TEST(TweenTest, SmallStepsDoNotDriftFromOneBigStep) {
    Box small{0.0f};
    Box big{0.0f};
    auto a = FloatTo(small, 5.0f, 1.0);
    auto b = FloatTo(big, 5.0f, 1.0);
    a->SetLoops(3, LoopType::Incremental).SetEase(Ease::InOutSine);
    b->SetLoops(3, LoopType::Incremental).SetEase(Ease::InOutSine);
    // 100 steps of 1/60 s make about 1.667 s, which crosses one loop boundary and stops two thirds
    // into the second loop.
    for (int i = 0; i < 100; ++i) {
        a->Step(1.0 / 60.0);
    }
    b->Step(100.0 / 60.0);
    EXPECT_FLOAT_EQ(small.value, big.value);
}

TEST(TweenTest, InfiniteLoopsNeverCompleteUntilKilled) {
    Box box{0.0f};
    Counter done;
    Counter killed;
    auto t = FloatTo(box, 1.0f, 0.2);
    t->SetLoops(kInfiniteLoops, LoopType::Yoyo)
        .OnComplete(done.AsAction())
        .OnKill(killed.AsAction());
    // 1000.1 s is 5000.5 loops of 0.2 s. The half loop falls in the middle of a pass, where the
    // value is 0.5 in either direction. An endless tween uses up the whole step, so nothing is
    // handed back.
    EXPECT_EQ(t->Step(1000.1), 0.0);
    EXPECT_FALSE(t->IsComplete());
    EXPECT_NEAR(box.value, 0.5f, 1e-3f);
    t->Complete();  // infinite: only killed
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(done.hits, 0);
    EXPECT_EQ(killed.hits, 1);
}

TEST(TweenTest, RelativeAndExplicitStart) {
    Box box{2.0f};
    auto relative = FloatTo(box, 3.0f, 1.0);
    relative->SetRelative();
    // A relative end value is an offset from the start: 2 + 3 = 5.
    relative->Step(1.0);
    EXPECT_EQ(box.value, 5.0f);

    auto from = FloatTo(box, 1.0f, 1.0);
    from->From(-1.0f);
    // The box still holds 5, but the explicit start replaces it: half-way from -1 to 1 is 0.
    from->Step(0.5);
    EXPECT_FLOAT_EQ(box.value, 0.0f);
}

TEST(TweenTest, ALinkThatReportsTheTargetGoneKillsWithoutCompleting) {
    Box box{0.0f};
    bool alive = true;
    Counter done;
    Counter killed;
    auto t = FloatTo(box, 1.0f, 1.0);
    t->SetLink(Delegate<bool()>::Keyed(&alive, [&alive] { return alive; }))
        .OnComplete(done.AsAction())
        .OnKill(killed.AsAction());
    t->Step(0.5);
    const int setsBefore = box.sets;
    alive = false;
    // Long enough to finish the tween if the link were not asked first. The kill has to come
    // before any write to the target.
    t->Step(1.0);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(box.sets, setsBefore);
    EXPECT_EQ(done.hits, 0);
    EXPECT_EQ(killed.hits, 1);
}

struct ManagerTest : ::testing::Test {
    World world;
    TweenManager manager;
};

TEST_F(ManagerTest, KillByTargetStopsOrCompletesOnlyThatTargetsTweens) {
    Box a{0.0f};
    Box b{0.0f};
    Counter aDone;
    auto ta = manager.Add(FloatTo(a, 1.0f, 1.0));
    ta->OnComplete(aDone.AsAction());
    auto tb = manager.Add(FloatTo(b, 1.0f, 1.0));
    manager.Update(0.5);
    EXPECT_TRUE(manager.IsTweening(&a));

    // Kill leaves the value where it was, at 0.5, while the other tween goes on to 0.75. Its
    // return value is the number of tweens it reached.
    EXPECT_EQ(manager.Kill(&a), 1);
    manager.Update(0.25);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_FLOAT_EQ(b.value, 0.75f);
    EXPECT_EQ(aDone.hits, 0);
    EXPECT_FALSE(manager.IsTweening(&a));

    Counter bDone;
    tb->OnComplete(bDone.AsAction());
    EXPECT_EQ(manager.Complete(&b), 1);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(bDone.hits, 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(ManagerTest, FinishedTweensLeaveAndOnesMadeDuringAnUpdateStartNextFrame) {
    Box a{0.0f};
    Box b{0.0f};
    std::shared_ptr<ValueTween<float>> second;
    auto first = manager.Add(FloatTo(a, 1.0f, 0.1));
    // The callback adds to the manager while the manager is inside Update. The new tween must not
    // get a share of that same update, so its box has no writes until the next one.
    first->OnComplete(Action::Keyed(&b, [&] { second = manager.Add(FloatTo(b, 1.0f, 1.0)); }));
    manager.Update(0.1);
    ASSERT_TRUE(second);
    EXPECT_EQ(b.sets, 0);
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(manager.ActiveCount(), 1u);
    manager.Update(0.5);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
}

TEST_F(ManagerTest, PausedTweensHoldTheirPlace) {
    Box box{0.0f};
    manager.Add(FloatTo(box, 1.0f, 1.0));
    manager.Update(0.25);
    EXPECT_EQ(manager.Pause(&box), 1);
    manager.Update(0.5);
    EXPECT_FLOAT_EQ(box.value, 0.25f);
    manager.Play(&box);
    // Only the unpaused updates count: 0.25 + 0.5 = 0.75.
    manager.Update(0.5);
    EXPECT_FLOAT_EQ(box.value, 0.75f);
}

}  // namespace
}  // namespace engine::tween
