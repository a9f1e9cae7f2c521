#pragma once
// Pointer events as widgets receive them. A component that wants them implements
// IPointerHandler; the event system hands each event to the handlers of the nearest node,
// from the topmost hit graphic upwards, that has a handler for that kind.

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace engine::ui {

enum class PointerEventKind {
    Enter,
    Exit,
    Down,
    Up,
    Click,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll,  // a mouse wheel turn over the node; never a press or a click
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                 // screen pixels, origin bottom left
    Vector2 delta;                    // since the last event of this pointer
    Vector2 pressPosition;            // where the finger went down
    Vector2 scrollDelta;              // wheel notches of a Scroll, up and right positive
    double time = 0.0;                // clock seconds of the touch or turn
    Node* pointerEnter = nullptr;     // the graphic under the pointer
    Node* pointerPress = nullptr;     // the node that took the down
    Node* rawPointerPress = nullptr;  // the graphic hit at the down
    Node* pointerDrag = nullptr;      // the node that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual bool HandlesPointer(PointerEventKind kind) const = 0;
    virtual void OnPointerEvent(PointerEventKind kind, PointerEventData& data) = 0;
};

}  // namespace engine::ui
