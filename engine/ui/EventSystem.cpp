/*
 * Turns the frame's touches, wheel turns and text into calls on UI components. Each touch id has a
 * PointerState from its start to its end, holding the nodes chosen at the press so that later
 * phases keep talking to the same ones. A raycast finds the topmost graphic, FindHandlerNode
 * climbs from it to a node that takes the event, and Execute calls the handlers there. Text goes
 * to the focused InputField instead.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

EventSystem& EventSystem::Current() {
    return World::Current().Service<EventSystem>();
}

EventSystem::EventSystem() {
    // This delegate and the phase handler below are bound to this object, so the destructor has to
    // take both back.
    input::InputSystem::Current().wheelClaim =
        Delegate<bool(const input::Wheel&)>::Bind<&EventSystem::ClaimsWheel>(this);
    Engine::Current().loop().AddPhaseHandler(FramePhase::Gestures,
                                             Action::Bind<&EventSystem::OnGesturePhase>(this));
    m_hooked = true;
}

EventSystem::~EventSystem() {
    if (World* world = World::TryCurrent()) {
        if (auto* input = world->FindService<input::InputSystem>()) {
            input->wheelClaim = {};
        }
    }
    if (m_hooked) {
        if (Engine* engine = World::Current().FindService<Engine>()) {
            engine->loop().RemovePhaseHandler(FramePhase::Gestures,
                                              Action::Bind<&EventSystem::OnGesturePhase>(this));
        }
    }
}

void EventSystem::OnGesturePhase() {
    // A copy: a handler may open panels that make new input services.
    const std::vector<input::Touch> touches = input::InputSystem::Current().frameTouches();
    for (const input::Touch& t : touches) {
        ProcessTouch(t);
    }
    const std::vector<input::Wheel> wheel = input::InputSystem::Current().frameWheel();
    for (const input::Wheel& w : wheel) {
        ProcessWheel(w);
    }
    // After the touches: a tap that focuses a field comes before what is typed into it.
    const std::vector<platform::TextRecord> text = input::InputSystem::Current().frameText();
    for (const platform::TextRecord& r : text) {
        switch (r.kind) {
            case platform::TextEventKind::Text:
                SubmitText(r.utf8);
                break;
            case platform::TextEventKind::Composition:
                SubmitComposition(r.utf8);
                break;
            case platform::TextEventKind::Backspace:
                SubmitBackspace();
                break;
            case platform::TextEventKind::Enter:
                SubmitEnter();
                break;
        }
    }
}

// Hits come out topmost first: canvases and their graphics are both walked against the draw order,
// since what is drawn last lies on top. Layout runs first so that the rects tested are up to date.
std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 screen) {
    UISystem& ui = UISystem::Current();
    ui.LayoutAll();
    std::vector<RaycastHit> hits;
    std::vector<Canvas*> order = ui.DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas& canvas = **it;
        const Vector2 p = canvas.ScreenToCanvas(screen);
        std::vector<Graphic*> graphics = UISystem::Graphics(canvas);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget) {
                continue;
            }
            // No clip rect means the graphic is not clipped. The rect is compared with the canvas
            // point, before the point is moved into the graphic's space.
            if (std::optional<Rect> clip = UISystem::ClipRect(canvas, graphic->node());
                clip && !Contains(*clip, p)) {
                continue;
            }
            // NodeToCanvas leads from the graphic to the canvas, so its inverse brings the point
            // into the local space that HitLocal tests.
            const Vector3 local =
                canvas.NodeToCanvas(graphic->node()).Inverse().MultiplyPoint3x4({p.x, p.y, 0});
            if (graphic->HitLocal(local.XY())) {
                hits.push_back({graphic, p});
            }
        }
    }
    return hits;
}

Node* EventSystem::Raycast(Vector2 screen) {
    std::vector<RaycastHit> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().graphic->node();
}

// Starts at the node itself and climbs, so a press on a label inside a button reaches the button
// when the label does not handle that kind. Inactive or disabled handlers are passed over.
Node* EventSystem::FindHandlerNode(Node* from, PointerEventKind kind) {
    for (Node* n = from; n; n = n->parent()) {
        for (std::size_t i = 0; i < n->componentCount(); ++i) {
            Component* c = n->GetComponentAt(i);
            auto* handler = dynamic_cast<IPointerHandler*>(c);
            if (handler && c->isActiveAndEnabled() && handler->HandlesPointer(kind)) {
                return n;
            }
        }
    }
    return nullptr;
}

// Calls every handler of this kind on the one node and does not climb; callers pick the node with
// FindHandlerNode. A null node is accepted, so callers can pass a reference's Get() directly.
void EventSystem::Execute(Node* node, PointerEventKind kind, PointerEventData& data) {
    if (!node) {
        return;
    }
    // Handlers may add components; collect first.
    std::vector<Ref<Component>> targets;
    for (std::size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->GetComponentAt(i);
        if (auto* handler = dynamic_cast<IPointerHandler*>(c);
            handler && handler->HandlesPointer(kind)) {
            targets.emplace_back(c);
        }
    }
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        // Checked again just before the call, because an earlier handler in this loop may have
        // destroyed or disabled the component.
        if (c && c->isActiveAndEnabled()) {
            dynamic_cast<IPointerHandler*>(c)->OnPointerEvent(kind, data);
        }
    }
}

// Call this after changing a target and before Execute, so that handlers see the current nodes. It
// sets pointerEnter to the node that got Enter, which is why Moved and Ended put the fresh hit
// back afterwards.
void EventSystem::SyncNodes(PointerState& s) {
    s.data.pointerEnter = s.enter.Get();
    s.data.pointerPress = s.press.Get();
    s.data.pointerDrag = s.drag.Get();
}

void EventSystem::ProcessTouch(const input::Touch& touch) {
    switch (touch.phase) {
        case input::TouchPhase::Began: {
            PointerState& s = m_pointers[touch.id];
            // A reused id starts from a blank state, even if its previous touch never ended.
            s = PointerState{};
            Began(s, touch);
            break;
        }
        case input::TouchPhase::Moved:
        case input::TouchPhase::Stationary: {
            auto it = m_pointers.find(touch.id);
            if (it != m_pointers.end()) {
                Moved(it->second, touch);
            }
            break;
        }
        case input::TouchPhase::Ended:
        case input::TouchPhase::Canceled: {
            auto it = m_pointers.find(touch.id);
            if (it != m_pointers.end()) {
                // The state is copied out and erased before any handler runs, so a handler that
                // leads to changes in m_pointers cannot invalidate it.
                PointerState s = it->second;
                m_pointers.erase(it);
                Ended(s, touch);
            }
            break;
        }
    }
}

// Uses the same search as ProcessWheel, so a wheel is claimed when a scroll handler lies under it.
bool EventSystem::ClaimsWheel(const input::Wheel& wheel) {
    return FindHandlerNode(Raycast(wheel.position), PointerEventKind::Scroll) != nullptr;
}

void EventSystem::ProcessWheel(const input::Wheel& wheel) {
    Node* hit = Raycast(wheel.position);
    Node* target = FindHandlerNode(hit, PointerEventKind::Scroll);
    if (!target) {
        return;
    }
    // The wheel has no PointerState; this data lives for the one Scroll event.
    PointerEventData data;
    data.pointerId = -1;
    data.position = wheel.position;
    data.pressPosition = wheel.position;
    data.scrollDelta = wheel.notches;
    data.time = wheel.time;
    data.pointerEnter = hit;
    Execute(target, PointerEventKind::Scroll, data);
}

// Sends Enter, Down and InitializePotentialDrag, in that order. Each kind searches for its own
// node from the same hit, so a press on a button in a scrolling list can give Down to the button
// and the drag to the list.
void EventSystem::Began(PointerState& s, const input::Touch& touch) {
    s.data.pointerId = touch.id;
    s.data.time = touch.time;
    s.data.position = touch.position;
    s.data.pressPosition = touch.position;
    s.data.delta = {0, 0};
    Node* hit = Raycast(touch.position);
    s.data.rawPointerPress = hit;
    s.enter = FindHandlerNode(hit, PointerEventKind::Enter);
    SyncNodes(s);
    Execute(s.enter.Get(), PointerEventKind::Enter, s.data);

    Node* press = FindHandlerNode(hit, PointerEventKind::Down);
    Node* clickNode = FindHandlerNode(hit, PointerEventKind::Click);
    s.press = press;
    s.click = clickNode;
    s.data.eligibleForClick = clickNode != nullptr;
    s.data.clickCount = 1;
    SyncNodes(s);
    Execute(press, PointerEventKind::Down, s.data);

    Node* drag = FindHandlerNode(hit, PointerEventKind::Drag);
    s.drag = drag;
    SyncNodes(s);
    Execute(drag, PointerEventKind::InitializePotentialDrag, s.data);

    // This comes after Down and reads the focus afresh, so a field that took the focus during Down
    // is the one compared. A press that hits nothing also drops the focus.
    if (InputField* focus = m_focus.Get()) {
        if (!hit || !hit->IsChildOf(focus->node())) {
            SetFocus(nullptr);
        }
    }
}

void EventSystem::Moved(PointerState& s, const input::Touch& touch) {
    s.data.time = touch.time;
    // The step since the last event, so it must be taken before position is overwritten.
    s.data.delta = touch.position - s.data.position;
    s.data.position = touch.position;
    if (touch.phase == input::TouchPhase::Stationary && s.data.delta == Vector2{0, 0}) {
        return;
    }
    Node* hit = Raycast(touch.position);
    s.data.pointerEnter = hit;
    Node* drag = s.drag.Get();
    if (!drag) {
        return;
    }
    // Measured straight from the press point, not along the path, so a finger that wanders within
    // the threshold can still click. Once set, dragging stays on until the touch ends.
    if (!s.data.dragging &&
        Vector2::Distance(s.data.position, s.data.pressPosition) >= dragThreshold) {
        s.data.dragging = true;
        SyncNodes(s);
        Execute(drag, PointerEventKind::BeginDrag, s.data);
        // A drag taken by another node cancels the click. When one node handles both, the click
        // stays possible on release.
        if (s.click.Get() != drag) {
            s.data.eligibleForClick = false;
        }
        // The pressed node gets its Up as soon as another node takes the drag; the reset keeps
        // Ended from sending a second one.
        if (Node* press = s.press.Get(); press && press != drag) {
            Execute(press, PointerEventKind::Up, s.data);
            s.press.Reset();
        }
    }
    // The move that starts the drag also sends the first Drag, right after BeginDrag. The node is
    // read again because BeginDrag may have destroyed it.
    if (s.data.dragging) {
        SyncNodes(s);
        s.data.pointerEnter = hit;
        Execute(s.drag.Get(), PointerEventKind::Drag, s.data);
    }
}

// Sends Up, Click, EndDrag and Exit, in that order, leaving out those that do not apply. A
// canceled touch gets no Click but still gets the others, so handlers can let go of their pressed
// or dragged state.
void EventSystem::Ended(PointerState& s, const input::Touch& touch) {
    s.data.time = touch.time;
    s.data.delta = touch.position - s.data.position;
    s.data.position = touch.position;
    Node* hit = Raycast(touch.position);
    SyncNodes(s);
    s.data.pointerEnter = hit;
    if (Node* press = s.press.Get()) {
        Execute(press, PointerEventKind::Up, s.data);
    }
    // The release must resolve to the same click node as the press. Sliding off and back still
    // clicks, unless a drag by another node began on the way.
    if (Node* click = s.click.Get(); click && s.data.eligibleForClick &&
                                     touch.phase == input::TouchPhase::Ended &&
                                     FindHandlerNode(hit, PointerEventKind::Click) == click) {
        Execute(click, PointerEventKind::Click, s.data);
    }
    if (s.data.dragging) {
        Execute(s.drag.Get(), PointerEventKind::EndDrag, s.data);
    }
    s.data.dragging = false;
    Execute(s.enter.Get(), PointerEventKind::Exit, s.data);
}

void EventSystem::SetFocus(InputField* field) {
    InputField* old = m_focus.Get();
    if (old == field) {
        return;
    }
    // Changed before the callbacks, so they see the new focus and a nested call with the same
    // field returns at once. The old field is told before the new one.
    m_focus = field;
    if (old) {
        old->OnFocusChanged(false);
    }
    if (field) {
        field->OnFocusChanged(true);
    }
}

// Text that arrives while no field has the focus is dropped, as are compositions and the two keys
// below.
void EventSystem::SubmitText(const std::string& utf8) {
    if (InputField* f = m_focus.Get()) {
        f->InsertText(utf8);
    }
}

void EventSystem::SubmitComposition(const std::string& utf8) {
    if (InputField* f = m_focus.Get()) {
        f->SetComposition(utf8);
    }
}

void EventSystem::SubmitBackspace() {
    if (InputField* f = m_focus.Get()) {
        f->Backspace();
    }
}

void EventSystem::SubmitEnter() {
    if (InputField* f = m_focus.Get()) {
        // Editing ends while the field still has the focus; clearing it afterwards tells the field
        // through OnFocusChanged(false), if EndEdit has not already moved the focus.
        f->EndEdit();
        SetFocus(nullptr);
    }
}

}  // namespace engine::ui
