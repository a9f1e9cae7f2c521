/*
 * Gives widgets ordered lists of pointer handlers, one list per supported event kind, and calls
 * them when an event reaches the receiver. AddListener creates the receiver on demand and records
 * it in a map held by the World; RemoveListener goes through that map, and OnDestroy takes the
 * entry out. BindClicks combines the two for panels that attach on open and detach on close.
 */
#include "game/ui/UIEvent.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace {
// As a World service the map belongs to one World, so entries are not shared between Worlds.
struct UIEventMap {
    std::map<const engine::Node*, engine::Ref<UIEvent>> events;
};
}  // namespace

std::map<const engine::Node*, engine::Ref<UIEvent>>& UIEvent::m_UIEvents() {
    return engine::World::Current().Service<UIEventMap>().events;
}

UIEvent* UIEvent::Get(engine::Node* widget) {
    if (!widget) {
        return nullptr;
    }
    if (UIEvent* found = widget->GetComponent<UIEvent>()) {
        return found;
    }
    return widget->AddComponent<UIEvent>();
}

// Kinds without a list, such as InitializePotentialDrag, give null, which the callers treat as
// nothing to do.
std::vector<PointerHandler>* UIEvent::ListFor(PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::Enter:
            return &OnPointerEnterNotify;
        case PointerEventKind::Exit:
            return &OnPointerExitNotify;
        case PointerEventKind::Down:
            return &OnPointerDownNotify;
        case PointerEventKind::Up:
            return &OnPointerUpNotify;
        case PointerEventKind::Click:
            return &OnPointerClickrNotify;
        case PointerEventKind::BeginDrag:
            return &OnBeginDragNotify;
        case PointerEventKind::Drag:
            return &OnDragNotify;
        case PointerEventKind::EndDrag:
            return &OnEndDragNotify;
        default:
            return nullptr;
    }
}

void UIEvent::AddListener(engine::Node* widget, PointerEventKind kind,
                          const PointerHandler& handler) {
    if (!widget) {
        return;
    }
    auto& map = m_UIEvents();
    UIEvent* receiver = nullptr;
    // The Ref is checked as well as the key: an entry whose receiver is gone reads as null and is
    // filled again through Get.
    if (auto it = map.find(widget); it != map.end() && it->second.Get()) {
        receiver = it->second.Get();
    } else {
        receiver = Get(widget);
        map[widget] = receiver;
    }
    if (auto* list = receiver->ListFor(kind)) {
        list->push_back(handler);
    }
}

void UIEvent::RemoveListener(engine::Node* widget, PointerEventKind kind,
                             const PointerHandler& handler) {
    auto& map = m_UIEvents();
    auto it = map.find(widget);
    if (it == map.end() || !it->second.Get()) {
        return;
    }
    auto* list = it->second->ListFor(kind);
    if (!list) {
        return;
    }
    // The search runs backwards and takes out one match, the latest added: removing A from A, B, A
    // leaves A, B. The base() of the next reverse iterator is the forward position of the match.
    auto found = std::find(list->rbegin(), list->rend(), handler);
    if (found != list->rend()) {
        list->erase(std::next(found).base());
    }
}

bool UIEvent::HandlesPointer(PointerEventKind kind) const {
    auto* self = const_cast<UIEvent*>(this);
    if (kind == PointerEventKind::InitializePotentialDrag) {
        return false;
    }
    if (kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
        kind == PointerEventKind::EndDrag) {
        // A drag is taken whole or not at all.
        return !OnBeginDragNotify.empty() || !OnDragNotify.empty() || !OnEndDragNotify.empty();
    }
    const std::vector<PointerHandler>* list = self->ListFor(kind);
    return list && !list->empty();
}

void UIEvent::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    std::vector<PointerHandler>* list = ListFor(kind);
    if (!list) {
        return;
    }
    // Handlers may detach themselves (a panel closing on tap): call the list as it was.
    const std::vector<PointerHandler> handlers = *list;
    // A handler removed by an earlier one during this event is still called, because the copy
    // keeps it.
    for (const PointerHandler& h : handlers) {
        if (h) {
            h(data);
        }
    }
}

void UIEvent::OnDestroy() {
    // Both lookups are checked for null, so destruction does not rely on the World or the map
    // still existing.
    if (engine::World* world = engine::World::TryCurrent()) {
        if (auto* map = world->FindService<UIEventMap>()) {
            map->events.erase(node());
        }
    }
}

void UIEvent::BindClicks(std::initializer_list<ClickBinding> bindings, bool attach) {
    for (const ClickBinding& binding : bindings) {
        // Detaching first keeps a repeated open at one entry per handler.
        RemoveListener(binding.widget, PointerEventKind::Click, binding.handler);
        if (attach) {
            AddListener(binding.widget, PointerEventKind::Click, binding.handler);
        }
    }
}
