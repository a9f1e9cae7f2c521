/*
 * Registers five gesture recognisers with the engine's input system and turns their callbacks into
 * calls on PaintRoot. InitInputRoot has to run before callbacks can arrive, and the destructor
 * undoes its registration. Taps paint a portion of blocks, while pans and pinches move or scale
 * the picture as they happen. A swipe only records a starting speed and time; LateUpdate then
 * plays the fling out frame by frame until its time is up, moveTarget reports a stop or a new
 * touch clears the shared swiped flag.
 */
#include "game/coloring/scene/InputRoot.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"

using engine::input::GestureRecognizer;
using engine::input::GestureState;

namespace {

// Gesture thresholds: the smallest pan and pinch (inches), the smallest fling (inches, inches
// per second, direction tolerance) and the long press's hold (seconds).
constexpr float kPanThresholdInches = 0.01f;
constexpr float kPinchThresholdInches = 0.01f;
constexpr float kSwipeMinDistanceInches = 0.01f;
constexpr float kSwipeMinSpeedInchesPerSecond = 0.01f;
constexpr float kSwipeDirectionThreshold = 0.01f;
constexpr double kLongPressSeconds = 0.6;

float Now() {
    return static_cast<float>(engine::Time::Current().time);
}
}  // namespace

// The recognisers are members of this object, so they have to leave the gesture host before they
// are destroyed. TryCurrent and FindService allow for teardown, when the World or its input system
// may already be gone.
InputRoot::~InputRoot() {
    if (m_registered) {
        if (engine::World* world = engine::World::TryCurrent()) {
            if (auto* input = world->FindService<engine::input::InputSystem>()) {
                for (GestureRecognizer* g : std::initializer_list<GestureRecognizer*>{
                         &tapGesture, &panGesture, &scaleGesture, &swipeGesture,
                         &longPressGesture}) {
                    input->gestures().Remove(g);
                }
            }
        }
    }
}

// Looks the instance up on first use and keeps it. A null result is not remembered, so the next
// call tries again, and callers have to handle null.
PaintRoot* InputRoot::Paint() {
    if (!paintRoot) {
        paintRoot = PaintRoot::Instance();
    }
    return paintRoot;
}

void InputRoot::InitInputRoot() {
    if (m_registered) {
        return;
    }
    using Callback = GestureRecognizer::Callback;
    tapGesture.SetCallback(Callback::Bind<&InputRoot::TapGestureCallback>(this));

    // Two fingers are accepted as well, so the picture can follow a pinch that also travels.
    panGesture.SetTouchRange(1, 2);
    panGesture.thresholdInches = kPanThresholdInches;
    panGesture.SetCallback(Callback::Bind<&InputRoot::PanGestureCallback>(this));

    swipeGesture.direction = engine::input::SwipeDirection::Any;
    swipeGesture.minDistanceInches = kSwipeMinDistanceInches;
    swipeGesture.minSpeedInchesPerSecond = kSwipeMinSpeedInchesPerSecond;
    swipeGesture.directionThreshold = kSwipeDirectionThreshold;
    // The swipe callback acts on Ended alone, so with this mode the fling starts when the finger
    // lifts.
    swipeGesture.endMode = engine::input::SwipeEndMode::EndWhenTouchEnds;
    swipeGesture.SetCallback(Callback::Bind<&InputRoot::SwipeGestureCallback>(this));

    scaleGesture.thresholdInches = kPinchThresholdInches;
    scaleGesture.SetCallback(Callback::Bind<&InputRoot::ScaleGestureCallback>(this));

    longPressGesture.SetTouchRange(1, 1);
    longPressGesture.minimumSeconds = kLongPressSeconds;
    longPressGesture.SetCallback(Callback::Bind<&InputRoot::LongPressGestureCallback>(this));

    engine::input::GestureHost& host = engine::input::InputSystem::Current().gestures();
    host.Add(tapGesture);
    host.Add(panGesture);
    host.Add(swipeGesture);
    host.Add(scaleGesture);
    host.Add(longPressGesture);
    // A drag has to keep panning while the swipe is being measured, and two fingers have to pan
    // and zoom together, hence these pairs. Tap is in none of them.
    host.AllowSimultaneous(longPressGesture, panGesture);
    host.AllowSimultaneous(panGesture, swipeGesture);
    host.AllowSimultaneous(panGesture, scaleGesture);
    host.AllowSimultaneous(swipeGesture, scaleGesture);
    m_registered = true;
}

void InputRoot::OnEnable() {
    if (auto* input = engine::World::Current().FindService<engine::input::InputSystem>()) {
        input->gestures().SetActive(true);
    }
}

void InputRoot::OnDisable() {
    // Unlike OnEnable, this can run while the World is being torn down, so a missing World is
    // tolerated.
    if (engine::World* world = engine::World::TryCurrent()) {
        if (auto* input = world->FindService<engine::input::InputSystem>()) {
            input->gestures().SetActive(false);
        }
    }
}

void InputRoot::TapGestureCallback(GestureRecognizer& gesture) {
    // Handled before the isShowPaint check, so a touch ends the fling whether or not the picture
    // can be painted.
    if (gesture.state() == GestureState::Possible) {
        swiped = false;  // a new touch stops the fling
        return;
    }
    PaintRoot* paint = Paint();
    if (gesture.state() != GestureState::Ended || !paint || !paint->isShowPaint) {
        return;
    }
    if (tapClaimed && tapClaimed(gesture.focus())) {
        return;
    }
    Tools::Debug(GlobalEnum::DebugColor::Normal,
                 Format("手势：TapGestureCallback 1，点击位置{0}，{1}，{2}", gesture.focus().x,
                        gesture.focus().y, gesture.deltaX()));
    EventManager::OnClickMB().BroadCastEvent(&gesture);

    platform::Prefs& prefs = StoreBackend::Prefs();
    int count = prefs.GetInt("onClickNum", 0) + 1;
    prefs.SetInt("onClickNum", count);
    // Only this copy is capped; the count in Prefs has already been stored and keeps growing with
    // each accepted tap.
    count = std::min(count, PaintRoot::kCoatPortions);
    onClickNum = count;
    // Without this return, the index below would be 0 - 1 in an unsigned type and wrap to a huge
    // value.
    if (paint->allBlockCount.empty()) {
        return;
    }
    // A picture with fewer portions repeats its last one.
    const std::size_t at =
        std::min(static_cast<std::size_t>(count), paint->allBlockCount.size()) - 1;
    // With three portions, a capped count of 2 reads index 1, and a capped count of 5 reads index
    // 2, the last one.
    const int portion = paint->allBlockCount[at];
    for (int i = 0; i < portion; ++i) {
        paint->PaintAuto();
    }
}

void InputRoot::PanGestureCallback(GestureRecognizer& gesture) {
    PaintRoot* paint = Paint();
    if (!paint || !paint->isShowPaint) {
        return;
    }
    if (gesture.state() == GestureState::Executing) {
        Tools::Debug(GlobalEnum::DebugColor::Normal, "手势： PanGestureCallback 2");
        // These are the gesture's deltas, not a position, so each Executing callback moves the
        // picture by one more step. The flags moveTarget fills in are ignored here; only the fling
        // reacts to them.
        moveTo = {gesture.deltaX(), gesture.deltaY(), 0};
        isMove = true;
        paint->scaleCenter = false;
        bool mvx = false;
        bool mvy = false;
        paint->moveTarget(moveTo, mvx, mvy);
    } else if (gesture.state() == GestureState::Ended && !isScale) {
        isMove = false;
    }
}

// Sets up the motion without moving anything. Clearing beginS matters because LateUpdate subtracts
// it: a leftover from an earlier fling would make the first step jump.
void InputRoot::SwipeGestureCallback(GestureRecognizer& gesture) {
    PaintRoot* paint = Paint();
    if (!paint || !paint->isShowPaint || gesture.state() != GestureState::Ended) {
        return;
    }
    const auto& swipe = static_cast<engine::input::SwipeGesture&>(gesture);
    Tools::Debug(GlobalEnum::DebugColor::Normal, "手势：SwipeGestureCallback 3");
    swiped = true;
    swipebtime = Now();
    swipe_v0 = {swipe.velocityX() * swipespd, swipe.velocityY() * swipespd, 0};
    // A deceleration equal to the starting speed brings the motion to rest after exactly one
    // second, which is consttime. Changing only one of the two would cut the fling off while still
    // moving or make it run backwards.
    swipe_a = -swipe_v0;
    beginS = {};
}

void InputRoot::ScaleGestureCallback(GestureRecognizer& gesture) {
    PaintRoot* paint = Paint();
    if (!paint || !paint->isShowPaint) {
        return;
    }
    if (gesture.state() == GestureState::Executing) {
        Tools::Debug(GlobalEnum::DebugColor::Normal, "手势： ScaleGestureCallback 4");
        const auto& pinch = static_cast<engine::input::PinchGesture&>(gesture);
        scaleFocus = {gesture.focus().x, gesture.focus().y, 0};
        paint->scaleTarget(pinch.scaleMultiplier(), scaleFocus);
        // While this is set, a pan that ends leaves isMove on, so lifting out of a combined
        // gesture does not clear it early.
        isScale = true;
    } else if (gesture.state() == GestureState::Ended) {
        isScale = false;
    }
}

void InputRoot::LongPressGestureCallback(GestureRecognizer& gesture) {
    // Acting on Began alone picks once, as soon as the hold is long enough, without waiting for
    // the release.
    if (gesture.state() != GestureState::Began) {
        return;
    }
    Tools::Debug(GlobalEnum::DebugColor::Normal, "手势： ScaleGestureCallback 5");
    focusV3 = {gesture.focus().x, gesture.focus().y, 0};
    if (PaintRoot* paint = Paint()) {
        paint->longclickCheck(focusV3);
    }
}

void InputRoot::LateUpdate() {
    if (!swiped) {
        return;
    }
    PaintRoot* paint = Paint();
    if (!paint) {
        swiped = false;
        return;
    }
    float tau = Now() - swipebtime;
    // The flag is cleared first, but this frame still moves with the time clamped, so the fling
    // ends at its full distance even after a long frame.
    if (tau > consttime) {
        swiped = false;
        tau = consttime;
    }
    // Distance since the start, computed from elapsed time so that frame rate does not change the
    // path. A swipe of 1000 units per second gives a v0 of 200: 75 after half a second and 100 at
    // the end.
    const engine::Vector3 s = swipe_v0 * tau + swipe_a * (0.5f * tau * tau);
    bool mvx = false;
    bool mvy = false;
    // moveTarget takes a step, so the distance already covered is subtracted.
    const bool stop = paint->moveTarget(s - beginS, mvx, mvy);
    // A flagged axis is stopped for the rest of the fling while the other goes on. beginS has to
    // be zeroed with the speed: s.x is 0 from the next frame, and an old beginS.x would push the
    // picture back.
    if (mvx) {
        swipe_v0.x = 0;
        swipe_a.x = 0;
        beginS.x = 0;
    } else {
        beginS.x = s.x;
    }
    if (mvy) {
        swipe_v0.y = 0;
        swipe_a.y = 0;
        beginS.y = 0;
    } else {
        beginS.y = s.y;
    }
    if (stop) {
        swiped = false;
    }
}
