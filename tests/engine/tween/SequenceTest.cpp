#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::Box;
using testing::Counter;
using testing::FloatTo;

// Records the order callbacks fire in. Each mark gets an owner key of its own: the address of
// its slot (an address past the object would be undefined).
struct Log {
    std::string text;
    std::array<char, 128> keys{};
    Action Mark(char c) {
        return Action::Keyed(&keys[static_cast<unsigned char>(c) % keys.size()],
                             [this, c] { text += c; });
    }
};

TEST(SequenceTest, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
    Box a{0.0f};
    Box b{0.0f};
    Box c{0.0f};
    Box d{0.0f};
    auto seq = Sequence::Create();
    seq->Append(FloatTo(a, 1.0f, 1.0));       // 0..1
    seq->Append(FloatTo(b, 1.0f, 2.0));       // 1..3
    seq->Join(FloatTo(c, 1.0f, 1.0));         // 1..2
    seq->Insert(0.5, FloatTo(a, 3.0f, 0.5));  // 0.5..1 (a, written after the first)
    seq->Join(FloatTo(d, 1.0f, 0.5));         // with the inserted one
    EXPECT_DOUBLE_EQ(seq->LoopDuration(), 3.0);

    seq->Step(0.75);
    EXPECT_EQ(b.sets, 0);  // not started yet
    EXPECT_FLOAT_EQ(d.value, 0.5f);
    seq->Step(0.75);  // 1.5
    EXPECT_FLOAT_EQ(b.value, 0.25f);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_EQ(a.value, 3.0f);
    EXPECT_NEAR(seq->Step(1.6), 0.1, 1e-12);
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(c.value, 1.0f);
}

TEST(SequenceTest, CallbacksFireOnceInTimeOrderEvenInOneBigStep) {
    Box box{0.0f};
    Log log;
    auto seq = Sequence::Create();
    seq->AppendCallback(log.Mark('s'));
    seq->Append(FloatTo(box, 1.0f, 1.0));
    seq->AppendCallback(log.Mark('m'));
    seq->AppendInterval(0.5);
    seq->AppendCallback(log.Mark('e'));
    seq->InsertCallback(0.25, log.Mark('q'));
    seq->OnComplete(log.Mark('C'));

    seq->Step(0.0);
    EXPECT_EQ(log.text, "s");
    seq->Step(5.0);
    EXPECT_EQ(log.text, "sqmeC");
    seq->Step(1.0);
    EXPECT_EQ(log.text, "sqmeC");
}

TEST(SequenceTest, DelayOfAPartIsPartOfItsPlace) {
    Box a{0.0f};
    Box b{0.0f};
    auto seq = Sequence::Create();
    seq->Append(FloatTo(a, 1.0f, 1.0));
    auto delayed = FloatTo(b, 1.0f, 1.0);
    delayed->SetDelay(0.5);
    seq->Append(delayed);  // waits 1..1.5, plays 1.5..2.5
    EXPECT_DOUBLE_EQ(seq->LoopDuration(), 2.5);
    seq->Goto(1.4);
    EXPECT_EQ(b.sets, 0);
    seq->Goto(2.0);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
}

TEST(SequenceTest, RestartLoopsReplayPartsAndCallbacksFromTheStart) {
    Box box{0.0f};
    Log log;
    auto seq = Sequence::Create();
    seq->AppendCallback(log.Mark('s'));
    seq->Append(FloatTo(box, 5.0f, 1.0));
    seq->Append(FloatTo(box, 10.0f, 1.0));
    seq->SetLoops(3, LoopType::Restart);

    seq->Goto(1.9);
    EXPECT_FLOAT_EQ(box.value, 9.5f);
    seq->Goto(2.0);  // a loop's end is the next loop's start
    EXPECT_EQ(box.value, 0.0f);
    seq->Goto(2.5);  // half-way through the first part again
    EXPECT_FLOAT_EQ(box.value, 2.5f);
    seq->Goto(3.5);  // second part starts from the first part's end, not from 10
    EXPECT_FLOAT_EQ(box.value, 7.5f);
    seq->Goto(6.0);
    EXPECT_EQ(box.value, 10.0f);
    EXPECT_EQ(log.text, "sss");
    EXPECT_TRUE(seq->IsComplete());
}

TEST(SequenceTest, YoyoPlaysThePartsBackwardsToTheStartState) {
    Box box{0.0f};
    Log log;
    auto seq = Sequence::Create();
    seq->Append(FloatTo(box, 5.0f, 1.0));
    seq->InsertCallback(1.0, log.Mark('m'));
    seq->Append(FloatTo(box, 10.0f, 1.0));
    seq->SetLoops(2, LoopType::Yoyo);

    seq->Goto(2.0);
    EXPECT_EQ(box.value, 10.0f);
    seq->Goto(2.5);  // backwards through the second part
    EXPECT_FLOAT_EQ(box.value, 7.5f);
    seq->Goto(3.5);  // backwards through the first part
    EXPECT_FLOAT_EQ(box.value, 2.5f);
    seq->Goto(4.0);
    EXPECT_EQ(box.value, 0.0f);
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_EQ(log.text, "mm");  // crossed once each way
}

TEST(SequenceTest, FrameStepsMatchOneJumpAcrossNestedSequences) {
    const auto build = [](Box& x, Box& y) {
        auto inner = Sequence::Create();
        inner->Append(FloatTo(y, 1.0f, 0.3));
        inner->Append(FloatTo(y, -1.0f, 0.3));
        inner->SetLoops(2, LoopType::Yoyo);
        auto outer = Sequence::Create();
        outer->Append(FloatTo(x, 2.0f, 0.7));
        outer->Append(inner);
        outer->Join(FloatTo(x, 4.0f, 0.5));
        outer->SetLoops(2, LoopType::Restart);
        return outer;
    };
    Box x1{0.0f}, y1{0.0f}, x2{0.0f}, y2{0.0f};
    auto stepped = build(x1, y1);
    auto jumped = build(x2, y2);
    EXPECT_DOUBLE_EQ(stepped->LoopDuration(), 1.9);
    for (double at : {0.35, 1.0, 1.6, 2.3, 3.0}) {
        SCOPED_TRACE(at);
        while (stepped->Position() + 1e-9 < at) {
            stepped->Step(std::min(1.0 / 60.0, at - stepped->Position()));
        }
        jumped->Goto(at);
        EXPECT_NEAR(x1.value, x2.value, 1e-5f);
        EXPECT_NEAR(y1.value, y2.value, 1e-5f);
    }
    stepped->Step(10.0);
    EXPECT_EQ(x1.value, 4.0f);
    EXPECT_EQ(y1.value, 0.0f);  // the inner yoyo ends where it began
}

TEST(SequenceTest, APartLeavesTheManagerAndIsDrivenOnlyByItsSequence) {
    World world;
    TweenManager manager;
    Box box{0.0f};
    auto part = manager.Add(FloatTo(box, 1.0f, 1.0));
    auto seq = manager.NewSequence();
    seq->AppendInterval(1.0).Append(part);
    manager.Update(0.5);
    EXPECT_EQ(box.sets, 0);  // the part is not stepped on its own
    EXPECT_EQ(manager.ActiveCount(), 1u);
    manager.Update(1.0);
    EXPECT_FLOAT_EQ(box.value, 0.5f);
    EXPECT_EQ(manager.Kill(&box), 0);  // parts are reached through their sequence
}

}  // namespace
}  // namespace engine::tween
