/*
 * Runs whole engine frames against a scripted touch source and checks when the touches reach the
 * gesture recognisers. A test queues platform records, FrameLoop::RunFrameAt carries them through
 * InputSystem to the recognisers added to its gesture host, and a Recorder notes the states they
 * report. Records have to be queued before the frame that is to deliver them.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "platform/api/Input.h"
#include "tests/engine/input/GestureTestSupport.h"

namespace engine::input {
namespace {

// Hands out the records queued since the last frame.
struct QueuedInput : platform::Input {
    std::vector<platform::TouchRecord> queued;
    std::vector<platform::TouchRecord> TakeTouches() override {
        std::vector<platform::TouchRecord> out;
        // The swap leaves the queue empty, so a record is handed out once and a frame with nothing
        // new gets an empty list.
        out.swap(queued);
        return out;
    }
    void Add(int id, platform::TouchPhase phase, float x, float y, double t) {
        queued.push_back({id, phase, x, y, t});
    }
};

TEST(InputSystemTest, TouchesReachTheRecognisersInTheGesturePhaseOfTheirFrame) {
    World world;
    QueuedInput source;
    InputSystem& input = InputSystem::Current();
    input.SetSource(&source);
    TapGesture tap;
    LongPressGesture press;
    input.gestures().Add(tap);
    input.gestures().Add(press);
    testing::Recorder tapRec;
    tapRec.Watch(tap);
    FrameLoop& loop = Engine::Current().loop();

    loop.RunFrameAt(1.0);
    source.Add(1, platform::TouchPhase::Began, 10, 10, 1.01);
    source.Add(1, platform::TouchPhase::Ended, 10, 10, 1.05);
    loop.RunFrameAt(1.1);
    EXPECT_EQ(tapRec.Trace(), "PX");
    EXPECT_EQ(input.frameTouches().size(), 2u);

    // The long press's time comes from the frame's clock reading.
    source.Add(2, platform::TouchPhase::Began, 10, 10, 1.2);
    loop.RunFrameAt(1.2);
    // The finger landed at 1.2, so this frame sees 0.55 s of hold and the one at 1.81 sees 0.61 s,
    // either side of the 0.6 s minimum.
    loop.RunFrameAt(1.75);
    EXPECT_EQ(press.state(), GestureState::Possible);
    loop.RunFrameAt(1.81);
    EXPECT_EQ(press.state(), GestureState::Began);
    EXPECT_TRUE(input.frameTouches().empty());
}

TEST(InputSystemTest, TouchesWhilePausedReachNoRecogniser) {
    World world;
    QueuedInput source;
    InputSystem& input = InputSystem::Current();
    input.SetSource(&source);
    TapGesture tap;
    input.gestures().Add(tap);
    testing::Recorder rec;
    rec.Watch(tap);
    FrameLoop& loop = Engine::Current().loop();
    loop.RunFrameAt(0.0);
    loop.SetPaused(true);
    source.Add(1, platform::TouchPhase::Began, 10, 10, 0.01);
    source.Add(1, platform::TouchPhase::Ended, 10, 10, 0.02);
    // The records must not outlive this paused frame: if they were still queued, the frame at 0.1
    // would deliver them and the recorder would hold at least a Possible.
    loop.RunFrameAt(0.05);
    loop.SetPaused(false);
    loop.RunFrameAt(0.1);
    EXPECT_TRUE(rec.states.empty());
}

}  // namespace
}  // namespace engine::input
