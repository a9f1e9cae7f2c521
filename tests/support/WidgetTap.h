#pragma once
// A tap on a UI widget as a player makes it: a finger down and up in the middle of the widget,
// through the UI event system. Header-only, like DataDirectory.h.

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/input/Touch.h"
#include "engine/ui/UI.h"

namespace test_support {

// Where a widget's rectangle lies on the 1440 x 2560 screen: left, bottom, right, top in
// screen points from the bottom left, as of the last layout.
struct ScreenRect {
    float left = 0, bottom = 0, right = 0, top = 0;
    engine::Vector2 centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
};

inline ScreenRect ScreenRectOf(engine::Node* widget) {
    auto* rt = engine::ui::RectTransform::Of(widget);
    const engine::Rect r = rt->rect();
    const engine::Matrix4x4 m = engine::ui::Canvas::RootOf(widget)->NodeToCanvas(widget);
    const engine::Vector3 a = m.MultiplyPoint3x4({r.x, r.y, 0});
    const engine::Vector3 b = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
    // Canvas points have their origin at the centre of the screen.
    return {std::min(a.x, b.x) + 720.0f, std::min(a.y, b.y) + 1280.0f, std::max(a.x, b.x) + 720.0f,
            std::max(a.y, b.y) + 1280.0f};
}

// Lays the UI out first, so the widget's rectangle is current. `now` is the touch time.
inline void TapWidget(engine::Node* widget, double now) {
    engine::ui::UISystem::Current().LayoutAll();
    const engine::Vector2 screen = ScreenRectOf(widget).centre();
    auto& events = engine::ui::EventSystem::Current();
    events.ProcessTouch({7, engine::input::TouchPhase::Began, screen, now});
    events.ProcessTouch({7, engine::input::TouchPhase::Ended, screen, now});
}

}  // namespace test_support
