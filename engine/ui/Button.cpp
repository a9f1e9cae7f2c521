/*
 * Keeps a list of click handlers and runs it when a Click event arrives; other pointer events are
 * left to Selectable.
 */
#include "engine/ui/Button.h"

#include <algorithm>

namespace engine::ui {

bool Button::RemoveOnClick(const Action& handler) {
    auto it = std::find(m_onClick.rbegin(), m_onClick.rend(), handler);
    if (it == m_onClick.rend()) {
        return false;
    }
    // base() of a reverse iterator is one past its element, so it is advanced first: for a match
    // at index 2, it.base() is index 3 and std::next(it).base() is index 2.
    m_onClick.erase(std::next(it).base());
    return true;
}

void Button::Click() {
    if (!interactable() || !isActiveAndEnabled()) {
        return;
    }
    // Handlers may add or remove handlers (a panel closing itself): call the list as it was.
    const std::vector<Action> handlers = m_onClick;
    for (const Action& a : handlers) {
        if (a) {
            a();
        }
    }
}

bool Button::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
}

void Button::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    if (kind == PointerEventKind::Click) {
        Click();
        return;
    }
    Selectable::OnPointerEvent(kind, data);
}

}  // namespace engine::ui
