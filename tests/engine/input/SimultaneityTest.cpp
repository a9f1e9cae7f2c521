/*
 * Checks how recognisers on one host affect each other when the same fingers could drive several
 * of them. A recogniser that begins fails those still Possible and keeps others from beginning
 * while it runs, unless the pair was passed to AllowSimultaneous. Tests set the allowed pairs
 * first, then script the fingers and compare the recorded states.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/engine/input/GestureTestSupport.h"

namespace engine::input {
namespace {

using testing::Fingers;
using testing::kTestDpi;
using testing::Recorder;

// The recogniser set the picture view uses.
struct SimultaneityTest : ::testing::Test {
    GestureHost host;
    Fingers fingers{host};
    TapGesture tap;
    PanGesture pan;
    PinchGesture pinch;
    LongPressGesture press;
    Recorder tapRec, panRec, pinchRec, pressRec;

    SimultaneityTest() {
        host.SetDpi(kTestDpi);
        pan.SetTouchRange(1, 2);
        // The casts give the braced list one element type; with four different pointer types it
        // could not be deduced.
        for (GestureRecognizer* r :
             {static_cast<GestureRecognizer*>(&tap), static_cast<GestureRecognizer*>(&pan),
              static_cast<GestureRecognizer*>(&pinch), static_cast<GestureRecognizer*>(&press)}) {
            host.Add(*r);
        }
        tapRec.Watch(tap);
        panRec.Watch(pan);
        pinchRec.Watch(pinch);
        pressRec.Watch(press);
    }

    // One finger pans, then a second lands and both spread apart.
    void PanThenPinch() {
        fingers.Down(1, 100, 100);
        fingers.Move(1, 150, 100);
        fingers.Frame();
        // A failed assertion here leaves this helper only, and the calling test carries on with
        // its own checks.
        ASSERT_EQ(pan.state(), GestureState::Began);
        fingers.Down(2, 250, 100);
        fingers.Frame();
        fingers.Move(1, 130, 100);
        fingers.Move(2, 290, 100);  // span 100 -> 160, centre +10
        fingers.Frame();
    }
};

TEST_F(SimultaneityTest, APinchWhilePanningRunsWhenThePairIsAllowed) {
    host.AllowSimultaneous(pan, pinch);
    PanThenPinch();
    EXPECT_TRUE(pan.IsRunning());
    EXPECT_EQ(pinch.state(), GestureState::Began);
    EXPECT_FLOAT_EQ(pinch.scaleMultiplier(), 1.6f);
    EXPECT_EQ(pan.delta(), Vector2(10, 0));
    EXPECT_EQ(tap.state(), GestureState::Failed);  // the pan's start failed it
}

TEST_F(SimultaneityTest, APinchWhilePanningFailsOtherwise) {
    PanThenPinch();
    EXPECT_TRUE(pan.IsRunning());
    // The fingers spread by 60 px, four times what a pinch needs, so it is the running pan that
    // fails it and not a missed threshold.
    EXPECT_EQ(pinch.state(), GestureState::Failed);
    EXPECT_FALSE(pinchRec.Saw(GestureState::Began));
}

TEST_F(SimultaneityTest, ALongPressTurnsIntoAPanWhenThePairIsAllowed) {
    host.AllowSimultaneous(press, pan);
    fingers.Down(1, 100, 100);
    fingers.Frame(0.7);
    ASSERT_EQ(press.state(), GestureState::Began);
    EXPECT_EQ(tap.state(), GestureState::Failed);  // too long for a tap anyway
    // The finger moves 60 px, beyond the 35 px a waiting long press allows. Once begun, the press
    // is no longer bound by that limit and reports Executing.
    fingers.Move(1, 160, 100);
    fingers.Frame();
    EXPECT_EQ(panRec.Trace(), "PB");
    EXPECT_EQ(pan.delta(), Vector2(60, 0));
    EXPECT_EQ(press.state(), GestureState::Executing);
    fingers.Up(1, 160, 100);
    EXPECT_EQ(panRec.Last(), GestureState::Ended);
    EXPECT_EQ(pressRec.Last(), GestureState::Ended);
}

TEST_F(SimultaneityTest, ARunningLongPressKeepsAPanOutOtherwise) {
    fingers.Down(1, 100, 100);
    fingers.Frame(0.7);
    fingers.Move(1, 160, 100);
    fingers.Frame();
    // The pan goes from Possible to Failed without a Began, so its listener never has to undo a
    // start.
    EXPECT_EQ(panRec.Trace(), "PF");
    EXPECT_EQ(press.state(), GestureState::Executing);
}

TEST_F(SimultaneityTest, APanThatBeginsFailsTheTapAndThePossibleLongPress) {
    fingers.Down(1, 100, 100);
    // 25 px is past the pan's 20 px but within the tap's 30 and the long press's 35, so the start
    // of the pan is what fails the other two.
    fingers.Move(1, 125, 100);
    fingers.Frame();
    EXPECT_EQ(pan.state(), GestureState::Began);
    EXPECT_EQ(tapRec.Trace(), "PF");
    EXPECT_EQ(pressRec.Trace(), "PF");
    fingers.Up(1, 125, 100);
    // Lifting fails nothing further, and the next touch starts afresh.
    fingers.Down(2, 0, 0);
    fingers.Up(2, 0, 0);
    EXPECT_EQ(tapRec.Trace(), "PFPX");
}

TEST_F(SimultaneityTest, AnInactiveHostIgnoresTouchesAndEndsRunningGestures) {
    fingers.Down(1, 100, 100);
    fingers.Move(1, 150, 100);
    fingers.Frame();
    // The pan ends inside this call, before any further frame, so its listener gets a proper Ended
    // although the finger never lifts.
    host.SetActive(false);
    EXPECT_EQ(panRec.Last(), GestureState::Ended);
    // The finger is still down as far as the script goes, but the host has dropped it: the move
    // neither restarts the pan nor puts a touch back in its list.
    fingers.Move(1, 300, 100);
    fingers.Frame();
    EXPECT_EQ(pan.state(), GestureState::Possible);
    EXPECT_TRUE(pan.touches().empty());
}

}  // namespace
}  // namespace engine::input
