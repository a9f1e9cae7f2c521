#pragma once
// The game's gesture input: five recognisers registered with the World's gesture host, turned
// into taps that paint, long presses that pick a colour, pinch zoom, pan and fling inertia.

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/input/LongPressGesture.h"
#include "engine/input/PanGesture.h"
#include "engine/input/PinchGesture.h"
#include "engine/input/SwipeGesture.h"
#include "engine/input/TapGesture.h"

class PaintRoot;

class InputRoot : public engine::Component {
public:
    InputRoot() = default;
    ~InputRoot() override;

    // Creates the recognisers once and registers them with the gesture host.
    void InitInputRoot();

    void TapGestureCallback(engine::input::GestureRecognizer& gesture);
    void PanGestureCallback(engine::input::GestureRecognizer& gesture);
    void SwipeGestureCallback(engine::input::GestureRecognizer& gesture);
    void ScaleGestureCallback(engine::input::GestureRecognizer& gesture);
    void LongPressGestureCallback(engine::input::GestureRecognizer& gesture);

    // The painted picture these gestures drive (PaintRoot::Instance() when not set).
    PaintRoot* paintRoot = nullptr;
    // Set by a screen that lays widgets over the picture: a tap at a point it claims is the
    // widget's and paints nothing (it is not counted either).
    engine::Delegate<bool(engine::Vector2)> tapClaimed;

    int onClickNum = 0;
    engine::input::TapGesture tapGesture;
    engine::input::PanGesture panGesture;
    engine::input::PinchGesture scaleGesture;
    engine::input::SwipeGesture swipeGesture;
    engine::input::LongPressGesture longPressGesture;

    bool swiped = false;
    float swipebtime = 0.0f;
    engine::Vector3 swipe_v0;
    engine::Vector3 swipe_a;
    engine::Vector3 beginS;
    static constexpr float consttime = 1.0f;
    static constexpr float swipespd = 0.2f;
    engine::Vector3 scaleFocus;
    engine::Vector3 focusV3;
    engine::Vector3 moveTo;
    bool isScale = false;
    bool isMove = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    PaintRoot* Paint();
    bool m_registered = false;
};
