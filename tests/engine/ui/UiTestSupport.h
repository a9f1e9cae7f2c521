#pragma once
// A World with a root canvas on the reference screen (1440 x 2560, scale 1, origin at the
// centre) and helpers to make rect nodes and send touches.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/Touch.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UI.h"

namespace engine::ui::testing {

struct UiFixture {
    World world;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
    double now = 0.0;
    int nextFinger = 1;

    UiFixture() {
        canvasNode = Node::Create("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        Frame(0.0);
    }

    void Frame(double dt) {
        now += dt;
        Engine::Current().loop().RunFrameAt(now);
    }

    // A node under parent (the canvas when null) with a centred rect of this size at pos.
    Node* Rect(const std::string& name, Vector2 size, Vector2 pos = {0, 0},
               Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent : canvasNode);
        RectTransform& rt = RectTransform::Ensure(n);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return n;
    }

    // Canvas point (origin at the centre) to screen pixels.
    static Vector2 Screen(Vector2 canvasPoint) {
        return {canvasPoint.x + 720.0f, canvasPoint.y + 1280.0f};
    }

    void Touch(int id, input::TouchPhase phase, Vector2 canvasPoint) {
        EventSystem::Current().ProcessTouch(input::Touch{id, phase, Screen(canvasPoint), now});
    }
    void Tap(Vector2 canvasPoint) {
        const int id = nextFinger++;
        Touch(id, input::TouchPhase::Began, canvasPoint);
        Touch(id, input::TouchPhase::Ended, canvasPoint);
    }
    // Down at from, moves in steps to to, up.
    void Drag(Vector2 from, Vector2 to, int steps = 10) {
        const int id = nextFinger++;
        Touch(id, input::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            Touch(id, input::TouchPhase::Moved,
                  Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        }
        Touch(id, input::TouchPhase::Ended, to);
    }
};

}  // namespace engine::ui::testing
