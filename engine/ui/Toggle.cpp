/*
 * Flips an on/off state on click and, through a group, turns the other members off. SetIsOn stores
 * the state, notifies the group, updates the check graphic and then runs the handlers. The group
 * calls SetIsOn on the other toggles in turn, so their handlers run before those of the toggle
 * just turned on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnDestroy() {
    SetGroup(nullptr);
}

// Leaves the old group before joining the new one. A toggle that joins while on wins: the members
// already on are turned off.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) {
        old->Unregister(this);
    }
    m_group = group;
    if (group) {
        group->Register(this);
        if (m_isOn) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (m_isOn == on) {
        return;
    }
    ToggleGroup* g = m_group.Get();
    if (!on && g && !g->allowSwitchOff && g->ActiveToggle() == this) {
        // The group always keeps one on.
        return;
    }
    m_isOn = on;
    if (on && g) {
        g->NotifyToggleOn(this);
    }
    ShowGraphic();
    if (notify) {
        const auto handlers = m_onValueChanged;
        for (const auto& h : handlers) {
            if (h) {
                h(on);
            }
        }
    }
}

bool Toggle::RemoveOnValueChanged(const Delegate<void(bool)>& handler) {
    // Searches from the back, so when a handler was added twice the latest copy goes first.
    auto it = std::find(m_onValueChanged.rbegin(), m_onValueChanged.rend(), handler);
    if (it == m_onValueChanged.rend()) {
        return false;
    }
    // base() of a reverse iterator points one past its element, so the iterator is advanced first
    // to erase the match itself.
    m_onValueChanged.erase(std::next(it).base());
    return true;
}

void Toggle::ShowGraphic() {
    Graphic* g = graphic.Get();
    if (!g) {
        return;
    }
    g->SetEnabled(m_isOn);
    // A check mark on its own node may be stored inactive; the toggle owns its visibility.
    if (m_isOn && g->node() != node()) {
        // Only turning on touches the node; turning off disables the graphic component and leaves
        // its node active.
        g->node()->SetActive(true);
    }
}

bool Toggle::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
}

void Toggle::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    if (kind == PointerEventKind::Click) {
        if (interactable()) {
            SetIsOn(!m_isOn);
        }
        return;
    }
    Selectable::OnPointerEvent(kind, data);
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), Ref<Toggle>(toggle)) == m_toggles.end()) {
        m_toggles.emplace_back(toggle);
    }
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(m_toggles, [&](const Ref<Toggle>& t) { return !t.Get() || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Works on a copy because SetIsOn runs handlers, and those may register or unregister toggles.
    for (const Ref<Toggle>& ref : std::vector<Ref<Toggle>>(m_toggles)) {
        Toggle* t = ref.Get();
        if (t && t != toggle && t->isOn()) {
            const bool keep = allowSwitchOff;
            // Lifted for the call because SetIsOn refuses to turn off the toggle that ActiveToggle
            // returns. If A is registered before B and B is turned on, A is still the first one
            // found on and would otherwise stay on.
            allowSwitchOff = true;
            t->SetIsOn(false);
            allowSwitchOff = keep;
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& ref : m_toggles) {
        if (Toggle* t = ref.Get(); t && t->isOn()) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
