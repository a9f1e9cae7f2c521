/*
 * Turns pointer down and up into a pressed flag and shows the pressed and interactable flags as a
 * tint on the target graphic and a scale on the node. Press, release, disabling and loss of
 * interactability all go through SetPressed, which rescales only when the flag changes and then
 * calls Refresh. Refresh picks the tint from the two flags alone, so repeating it does no harm.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Selectable::Awake() {
    RectTransform::Ensure(node());
    if (!targetGraphic.Get()) {
        targetGraphic = node()->GetComponent<Graphic>();
    }
    Refresh();
}

void Selectable::SetInteractable(bool value) {
    m_interactable = value;
    if (!value) {
        SetPressed(false);
    }
    Refresh();
}

bool Selectable::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up;
}

void Selectable::OnPointerEvent(PointerEventKind kind, PointerEventData&) {
    if (kind == PointerEventKind::Down) {
        SetPressed(m_interactable);
    } else if (kind == PointerEventKind::Up) {
        SetPressed(false);
    }
}

void Selectable::OnDisable() {
    SetPressed(false);
}

void Selectable::SetPressed(bool pressed) {
    if (m_pressed == pressed) {
        return;
    }
    m_pressed = pressed;
    if (pressedScale != 1.0f && node()) {
        const Vector3 s = node()->localScale();
        // m_scaled remembers that the shrink was applied, so a release divides only after a press
        // has multiplied: with pressedScale 0.9, a scale of 2 becomes 1.8 and then 2 again.
        if (pressed && !m_scaled) {
            node()->SetLocalScale(s * pressedScale);
            m_scaled = true;
        } else if (!pressed && m_scaled) {
            node()->SetLocalScale(s / pressedScale);
            m_scaled = false;
        }
    }
    Refresh();
}

void Selectable::Refresh() {
    if (Graphic* g = targetGraphic.Get()) {
        g->tint = !m_interactable ? disabledColor : (m_pressed ? pressedColor : normalColor);
    }
}

}  // namespace engine::ui
