#pragma once
// The game's own small widgets: a button with an id, a slider that reports when the finger
// lifts, an invisible touch area, a scrolling texture, a looping scale pulse and a spinner.

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

class UIButton : public engine::ui::Button {
public:
    int ID = 0;
};

class UISlider : public engine::ui::Slider {
public:
    engine::Delegate<void(float)> onValueChangeEnd;
    void OnPointerEvent(engine::ui::PointerEventKind kind,
                        engine::ui::PointerEventData& data) override;
};

// Catches touches and draws nothing.
class EmptyImage : public engine::ui::Graphic {};

// Scrolls the raw image's texture offset at spd texture units per second, smoothed each frame.
class RawImageUV : public engine::Component {
public:
    bool isX = true;
    float spd = 5.0f;
    // One smoothing step of dt seconds from the current offset.
    void Step(float dt);

protected:
    void Start() override;
    void Update() override;

private:
    bool m_primed = false;
    float m_previousTarget = 0.0f;
    float m_previousResult = 0.0f;
};

// Loops a scale animation of its node to trfScale over `speed` seconds, forever.
class UIScale : public engine::Component {
public:
    engine::Vector3 trfScale{1.1f, 1.1f, 1.0f};
    float speed = 1.0f;
    engine::tween::LoopType loopType = engine::tween::LoopType::Yoyo;
    engine::tween::Ease ease = engine::tween::Ease::Linear;

protected:
    void Start() override;
};

// Turns its node about the vertical axis at 100 degrees per second.
class Rotate : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 100.0f;

protected:
    void Update() override;
};

// Makes the game's widget and controller kinds known to view templates (once per process).
void RegisterUiKinds();
