/*
 * Drives single recognisers with scripted fingers and checks the states, movement, scale and
 * velocity they report on both sides of their thresholds. Touches go straight into a GestureHost,
 * and Fingers::Frame advances a clock that starts at zero and lets the host update. Landing and
 * lifting can change a state at once, while a pan, a pinch or a long press begins in an update, so
 * the place of each Frame call matters. Tests that loop over cases share one host and one running
 * clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "tests/engine/input/GestureTestSupport.h"

namespace engine::input {
namespace {

using testing::Fingers;
using testing::kTestDpi;
using testing::Recorder;

// Each test gets its own host and clock. Fingers keeps a reference to this host, so the touches
// and the recognisers added in a test meet in the same object.
struct RecognizerTest : ::testing::Test {
    GestureHost host;
    Fingers fingers{host};
    RecognizerTest() { host.SetDpi(kTestDpi); }
};

TEST_F(RecognizerTest, TapThresholds) {
    struct Case {
        const char* name;
        double hold;
        float move;  // pixels; the tap allows 0.3 in = 30 px
        bool second;
        bool taps;
    };
    const Case cases[] = {
        {"quick and still", 0.1, 0.0f, false, true}, {"small wobble", 0.1, 25.0f, false, true},
        {"moved too far", 0.1, 35.0f, false, false}, {"held too long", 0.5, 0.0f, false, false},
        {"a second finger", 0.1, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TapGesture tap;
        host.Add(tap);
        Recorder rec;
        rec.Watch(tap);
        fingers.Down(1, 100, 100);
        if (c.second) {
            fingers.Down(2, 300, 300);
            fingers.Up(2, 300, 300);
        }
        // The hold is split in two so that the move happens in the middle of it and an update sees
        // the finger at its new place before it lifts.
        fingers.Frame(c.hold / 2);
        fingers.Move(1, 100 + c.move, 100);
        fingers.Frame(c.hold / 2);
        fingers.Up(1, 100 + c.move, 100);
        fingers.Frame();
        // Possible is reported when the first finger lands. The frame after the lift must add
        // nothing, so a return to Possible is not reported until the next touch.
        EXPECT_EQ(rec.Trace(), c.taps ? "PX" : "PF");
        if (c.taps) {
            EXPECT_EQ(rec.focuses.back(), Vector2(100 + c.move, 100));
        }
        // The recogniser is a local of this loop pass while the host lives on, so it is taken out
        // before it is destroyed.
        host.Remove(&tap);
    }
}

TEST_F(RecognizerTest, PanBeginsPastItsThresholdAndReportsMovementPerUpdate) {
    PanGesture pan;  // 0.2 in = 20 px
    host.Add(pan);
    Recorder rec;
    rec.Watch(pan);
    fingers.Down(1, 0, 0);
    fingers.Move(1, 15, 0);
    fingers.Frame();
    EXPECT_EQ(pan.state(), GestureState::Possible);
    fingers.Move(1, 24, 0);
    fingers.Move(1, 25, 0);  // several moves in one frame make one report
    fingers.Frame();
    fingers.Move(1, 25, 10);
    fingers.Frame();
    fingers.Up(1, 30, 10);  // the last movement is reported before the end
    // Entry 0 of each list belongs to Possible, so the deltas that matter start at entry 1. The 15
    // px moved below the threshold are not lost: Began carries 25. The lift at x = 30 gives an
    // Executing with the last 5 px, then an Ended with none, both without another frame.
    EXPECT_EQ(rec.Trace(), "PBEEX");
    // The first report carries the movement since the finger landed.
    EXPECT_EQ(rec.deltas[1], Vector2(25, 0));
    EXPECT_EQ(rec.deltas[2], Vector2(0, 10));
    EXPECT_EQ(rec.deltas[3], Vector2(5, 0));
    EXPECT_EQ(rec.deltas[4], Vector2(0, 0));
}

TEST_F(RecognizerTest, ThresholdsAreInchesWhateverTheDpi) {
    for (float dpi : {100.0f, 400.0f}) {
        SCOPED_TRACE(dpi);
        host.SetDpi(dpi);
        PanGesture pan;
        host.Add(pan);
        fingers.Down(1, 0, 0);
        // The threshold is 0.2 in. At 100 dpi the two moves are 19 and 21 px around 20 px; at 400
        // dpi they are 76 and 84 px around 80 px.
        fingers.Move(1, 0.19f * dpi, 0);
        fingers.Frame();
        EXPECT_EQ(pan.state(), GestureState::Possible);
        fingers.Move(1, 0.21f * dpi, 0);
        fingers.Frame();
        EXPECT_EQ(pan.state(), GestureState::Began);
        fingers.Up(1, 0.21f * dpi, 0);
        host.Remove(&pan);
    }
}

TEST_F(RecognizerTest, PanTouchRangeAndAFingerJoiningDoesNotJump) {
    PanGesture pan;
    pan.SetTouchRange(1, 2);
    host.Add(pan);
    Recorder rec;
    rec.Watch(pan);
    fingers.Down(1, 0, 0);
    fingers.Move(1, 30, 0);
    fingers.Frame();
    fingers.Down(2, 230, 0);  // the centre jumps by 100 px; that is not movement
    fingers.Frame();
    // Both fingers move by 10 px, so the centre goes from 130 to 140 and the delta is 10. Measured
    // from the centre before the second finger landed, it would have been 110.
    fingers.Move(1, 40, 0);
    fingers.Move(2, 240, 0);
    fingers.Frame();
    EXPECT_EQ(rec.deltas.back(), Vector2(10, 0));
    fingers.Down(3, 500, 500);  // beyond the maximum: ignored while running
    fingers.Move(3, 900, 900);
    fingers.Frame();
    EXPECT_EQ(pan.touches().size(), 2u);
    fingers.Up(1, 40, 0);
    EXPECT_TRUE(pan.IsRunning());  // one finger is still enough
    // No finger of the pan is left, which is below its minimum of one, so it ends at the lift
    // without waiting for an update.
    fingers.Up(2, 240, 0);
    EXPECT_EQ(rec.Last(), GestureState::Ended);
    host.Remove(&pan);

    PanGesture twoFinger;
    twoFinger.SetTouchRange(2, 2);
    host.Add(twoFinger);
    fingers.Down(4, 0, 0);
    // One finger moves 100 px, five times the distance a pan needs, but the minimum of two fingers
    // is not met and the pan stays Possible rather than failing.
    fingers.Move(4, 100, 0);
    fingers.Frame();
    EXPECT_EQ(twoFinger.state(), GestureState::Possible);
}

TEST_F(RecognizerTest, SwipeThresholdsAndVelocity) {
    struct Case {
        const char* name;
        SwipeDirection direction;
        float dx, dy;    // pixels over the stroke
        double seconds;  // stroke length, in 10 even steps
        bool swipes;
    };
    // Defaults: at least 0.75 in = 75 px at 3 in/s = 300 px/s.
    const Case cases[] = {
        {"fast and long", SwipeDirection::Any, 200, 0, 0.2, true},
        {"too short", SwipeDirection::Any, 60, 0, 0.05, false},
        {"too slow", SwipeDirection::Any, 200, 0, 1.0, false},
        {"right way", SwipeDirection::Left, -200, 20, 0.2, true},
        {"wrong way", SwipeDirection::Left, 200, 0, 0.2, false},
        {"too diagonal", SwipeDirection::Up, 150, 200, 0.2, false},
    };
    // Each failing case misses one condition. The short stroke is fast enough at 60 / 0.05 = 1200
    // px/s but covers less than 75 px; the slow one is long enough but makes 200 px/s. The
    // diagonal one goes 150 px sideways for 200 px up, while the accepted left stroke strays 20 px
    // in 200.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwipeGesture swipe;
        swipe.direction = c.direction;
        host.Add(swipe);
        Recorder rec;
        rec.Watch(swipe);
        fingers.Down(1, 500, 500);
        for (int i = 1; i <= 10; ++i) {
            // The clock advances before the move because a touch is stamped with the current time.
            // The steps are then evenly spaced and the speed is constant over the stroke.
            fingers.Frame(c.seconds / 10);
            fingers.Move(1, 500 + c.dx * i / 10, 500 + c.dy * i / 10);
        }
        if (c.swipes) {
            EXPECT_TRUE(swipe.IsRunning()) << "runs until the finger lifts";
        }
        fingers.Up(1, 500 + c.dx, 500 + c.dy);
        EXPECT_EQ(rec.Last(), c.swipes ? GestureState::Ended : GestureState::Failed);
        if (c.swipes) {
            // For the 200 px stroke in 0.2 s this is 1000 px/s. The sign is kept, so the left
            // stroke gives -1000 across and 100 up.
            EXPECT_NEAR(swipe.velocityX(), c.dx / c.seconds, 1.0);
            EXPECT_NEAR(swipe.velocityY(), c.dy / c.seconds, 1.0);
        }
        host.Remove(&swipe);
    }
}

TEST_F(RecognizerTest, SwipeEndingImmediatelyReportsOnceFarEnough) {
    SwipeGesture swipe;
    swipe.endMode = SwipeEndMode::EndImmediately;
    host.Add(swipe);
    Recorder rec;
    rec.Watch(swipe);
    fingers.Down(1, 0, 0);
    fingers.Frame(0.1);
    fingers.Move(1, 80, 0);
    fingers.Frame(0.1);
    // The swipe ends with the finger still down and goes from Possible straight to Ended, with no
    // Began or Executing for a callback to rely on.
    EXPECT_EQ(rec.Trace(), "PX");
}

TEST_F(RecognizerTest, PinchScalePerUpdateFocusAndEnd) {
    PinchGesture pinch;  // 0.15 in = 15 px
    host.Add(pinch);
    Recorder rec;
    rec.Watch(pinch);
    fingers.Down(1, 100, 100);
    fingers.Down(2, 200, 100);
    fingers.Move(2, 210, 100);  // span 110: under the threshold
    fingers.Frame();
    EXPECT_EQ(pinch.state(), GestureState::Possible);
    fingers.Move(2, 250, 100);  // span 150
    fingers.Frame();
    EXPECT_EQ(pinch.state(), GestureState::Began);
    // The first scale is measured from the span at landing: 150 / 100 = 1.5, so the 10 px of
    // spread below the threshold are included.
    EXPECT_FLOAT_EQ(pinch.scaleMultiplier(), 1.5f);
    EXPECT_EQ(pinch.focus(), Vector2(175, 100));
    fingers.Move(1, 175, 100);  // span 75
    fingers.Frame();
    // Later scales are relative to the previous update, 75 / 150 = 0.5, so a caller has to
    // multiply them to get the total zoom.
    EXPECT_FLOAT_EQ(pinch.scaleMultiplier(), 0.5f);
    fingers.Up(1, 175, 100);
    EXPECT_EQ(rec.Trace(), "PBEX");
}

TEST_F(RecognizerTest, AWheelTurnIsAWholePinchAboutThePointer) {
    PinchGesture pinch;
    PanGesture pan;
    host.Add(pinch);
    host.Add(pan);
    struct Zooms {
        std::string trace;
        float factor = 1.0f;  // product of the executing reports
        Vector2 focus;
        void On(GestureRecognizer& r) {
            trace += "PBEXF"[static_cast<int>(r.state())];
            if (r.state() == GestureState::Executing) {
                // The cast holds because this callback is bound to the pinch alone.
                factor *= static_cast<PinchGesture&>(r).scaleMultiplier();
                focus = r.focus();
            }
        }
    } zooms;
    pinch.SetCallback(GestureRecognizer::Callback::Bind<&Zooms::On>(&zooms));
    Recorder panRec;
    panRec.Watch(pan);

    struct Case {
        float notches;
        float factor;
    };
    for (const Case c : {Case{1, 1.15f}, Case{-1, 1 / 1.15f}, Case{2.5f, std::pow(1.15f, 2.5f)}}) {
        // Assigning in place clears the results but keeps the object's address, which the callback
        // is bound to.
        zooms = {};
        // A wheel turn has no finger landing, so the trace starts at Began without a Possible. The
        // factor is 1.15 to the power of the notches, so one notch back undoes one forward and 2.5
        // notches give about 1.418.
        host.ProcessWheel(Wheel{{300, 400}, {0, c.notches}, fingers.now});
        fingers.Frame();
        EXPECT_EQ(zooms.trace, "BEX") << c.notches;
        EXPECT_FLOAT_EQ(zooms.factor, c.factor) << c.notches;
        EXPECT_EQ(zooms.focus, Vector2(300, 400));
    }
    EXPECT_TRUE(panRec.states.empty()) << "the wheel moves nothing";

    // While fingers pinch, the wheel waits; afterwards fingers pinch as before.
    fingers.Down(1, 100, 100);
    fingers.Down(2, 200, 100);
    // Cleared after both fingers are down, so that the Possible from their landing does not count
    // as a report from the wheel.
    zooms = {};
    host.ProcessWheel(Wheel{{300, 400}, {0, 1}, fingers.now});
    EXPECT_EQ(zooms.trace, "");
    fingers.Move(2, 300, 100);
    fingers.Frame();
    EXPECT_EQ(pinch.state(), GestureState::Began);
    // The span went from 100 to 200. The wheel turn sent meanwhile is not mixed in, or the scale
    // would be 2.3.
    EXPECT_FLOAT_EQ(pinch.scaleMultiplier(), 2.0f);
}

TEST_F(RecognizerTest, LongPressThresholds) {
    struct Case {
        const char* name;
        double hold;
        float move;  // before the time is up; allowed 0.35 in = 35 px
        bool second;
        const char* trace;
    };
    const Case cases[] = {
        {"held still", 0.7, 0.0f, false, "PBX"},
        {"held with a wobble", 0.7, 30.0f, false, "PBX"},
        {"lifted too early", 0.5, 0.0f, false, "PF"},
        {"moved too far", 0.7, 40.0f, false, "PF"},
        {"two fingers", 0.7, 0.0f, true, "PF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LongPressGesture press;
        host.Add(press);
        Recorder rec;
        rec.Watch(press);
        fingers.Down(1, 100, 100);
        if (c.second) {
            fingers.Down(2, 200, 200);
        }
        fingers.Move(1, 100 + c.move, 100);
        // This short frame lets the move be judged while the press is still Possible. The second
        // frame then brings the hold to its full length, past 0.6 s in the cases of 0.7.
        fingers.Frame(0.1);
        fingers.Frame(c.hold - 0.1);
        fingers.Up(1, 100 + c.move, 100);
        if (c.second) {
            fingers.Up(2, 200, 200);
        }
        EXPECT_EQ(rec.Trace(), c.trace);
        host.Remove(&press);
    }
}

TEST_F(RecognizerTest, LongPressBeginsAtItsMinimumTimeNotBefore) {
    LongPressGesture press;
    host.Add(press);
    fingers.Down(1, 0, 0);
    fingers.Frame(0.59);
    EXPECT_EQ(press.state(), GestureState::Possible);
    // The hold is now 0.6 s in all, and reaching the minimum is enough; it need not be exceeded.
    fingers.Frame(0.01);
    EXPECT_EQ(press.state(), GestureState::Began);
}

TEST_F(RecognizerTest, ARecogniserIsPossibleAgainAfterTheFingersLift) {
    TapGesture tap;
    host.Add(tap);
    Recorder rec;
    rec.Watch(tap);
    fingers.Down(1, 0, 0);
    fingers.Move(1, 100, 0);
    fingers.Frame();
    fingers.Down(2, 50, 50);  // ignored: failed with a finger still down
    fingers.Up(2, 50, 50);
    fingers.Up(1, 100, 0);
    // No frame runs between the last lift and this touch, so the recogniser has to be ready again
    // from the lift itself.
    fingers.Down(3, 0, 0);
    fingers.Up(3, 0, 0);
    EXPECT_EQ(rec.Trace(), "PFPX");
}

}  // namespace
}  // namespace engine::input
