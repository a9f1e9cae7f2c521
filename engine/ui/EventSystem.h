#pragma once
// Routes touches to widgets. Each frame (gesture phase) the frame's touches are cast as rays
// into the drawn canvases, topmost canvas and topmost graphic first; rays miss graphics that
// are not raycast targets and parts cut away by masks. Per finger:
//
//   touch began : Enter and Down to the nearest handlers of those kinds above the hit; the
//                 nearest click handler becomes the click candidate; InitializePotentialDrag to
//                 the nearest drag handler
//   touch moved : after moving dragThreshold pixels, BeginDrag; Drag on every later move. A
//                 drag taken by another node than the click candidate cancels the click, and
//                 the pressed node (when it is not the dragging one) gets its Up at once
//   touch ended : Up to the pressed node; Click when the nearest click handler under the
//                 finger is still the candidate; EndDrag when dragging; Exit
//   wheel turn  : Scroll to the nearest scroll handler under the pointer, which then takes the
//                 turn from the gesture recognisers; it presses and clicks nothing
//
// Text entry goes to the focused input field (see InputField).

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Node;
class Component;
}  // namespace engine

namespace engine::ui {

class Graphic;
class InputField;

struct RaycastHit {
    Graphic* graphic = nullptr;
    Vector2 canvasPoint;
};

class EventSystem {
public:
    static EventSystem& Current();

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    float dragThreshold = 10.0f;  // pixels

    // Every graphic under the screen point, topmost first.
    std::vector<RaycastHit> RaycastAll(Vector2 screen);
    // The topmost hit's node, or null.
    Node* Raycast(Vector2 screen);

    // One touch (the frame's touches go through here; tests may call it directly).
    void ProcessTouch(const input::Touch& touch);
    // One wheel turn (the frame's turns go through here).
    void ProcessWheel(const input::Wheel& wheel);
    // True when a scroll handler is under the turn's pointer.
    bool ClaimsWheel(const input::Wheel& wheel);

    // Keyboard text for the focused input field.
    void SetFocus(InputField* field);
    InputField* focused() const { return m_focus.Get(); }
    void SubmitText(const std::string& utf8);
    void SubmitComposition(const std::string& utf8);
    void SubmitBackspace();
    void SubmitEnter();

    // The nearest node from `from` upwards with a handler of that kind, and its handlers.
    static Node* FindHandlerNode(Node* from, PointerEventKind kind);
    static void Execute(Node* node, PointerEventKind kind, PointerEventData& data);

private:
    struct PointerState {
        PointerEventData data;
        Ref<Node> enter, press, click, drag;
    };
    void OnGesturePhase();
    void Began(PointerState& s, const input::Touch& touch);
    void Moved(PointerState& s, const input::Touch& touch);
    void Ended(PointerState& s, const input::Touch& touch);
    void SyncNodes(PointerState& s);

    std::map<int, PointerState> m_pointers;
    Ref<InputField> m_focus;
    bool m_hooked = false;
};

}  // namespace engine::ui
