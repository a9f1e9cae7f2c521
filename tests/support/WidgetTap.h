#pragma once
// A tap on a UI widget as a player makes it: a finger down and up in the middle of the widget,
// through the UI event system. Header-only, like DataDirectory.h.

#include "engine/core/Node.h"
#include "engine/input/Touch.h"
#include "engine/ui/UI.h"

namespace test_support {

// Lays the UI out first, so the widget's rectangle is current. `now` is the touch time.
inline void TapWidget(engine::Node* widget, double now) {
    engine::ui::UISystem::Current().LayoutAll();
    auto* rt = engine::ui::RectTransform::Of(widget);
    const engine::Vector3 c =
        engine::ui::Canvas::RootOf(widget)->NodeToCanvas(widget).MultiplyPoint3x4(
            {rt->rect().x + rt->rect().width / 2, rt->rect().y + rt->rect().height / 2, 0});
    // Canvas points have their origin at the centre of the 1440 x 2560 screen.
    const engine::Vector2 screen{c.x + 720.0f, c.y + 1280.0f};
    auto& events = engine::ui::EventSystem::Current();
    events.ProcessTouch({7, engine::input::TouchPhase::Began, screen, now});
    events.ProcessTouch({7, engine::input::TouchPhase::Ended, screen, now});
}

}  // namespace test_support
