#pragma once
// Base of the widgets a finger presses (buttons, toggles, sliders): an interactable flag and
// the press feedback on a target graphic (a colour tint, and optionally a slight shrink).
//
// Press semantics, event by event (the event system decides what a click is):
//
//   event                         | pressed | tint / scale      | click handlers
//   ------------------------------+---------+-------------------+---------------
//   finger down on the widget     | yes     | pressed colour    | -
//   finger moves, no drag taker   | yes     | pressed colour    | -
//   a scroll view takes the drag  | no      | back to normal    | never for this touch
//   finger up over the widget     | no      | back to normal    | once
//   finger up elsewhere           | no      | back to normal    | -
//   not interactable              | no      | disabled colour   | never
//   disabled or hidden mid-press  | no      | back to normal    | -

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component, public IPointerHandler {
public:
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Scale of the node while pressed; 1 keeps it.
    float pressedScale = 1.0f;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    bool isPressed() const { return m_pressed; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void SetPressed(bool pressed);
    void Refresh();

private:
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_scaled = false;
};

}  // namespace engine::ui
