#pragma once
// A switch: a click flips isOn (shown by its check graphic, whose node it activates); in a
// group, turning one on turns the others off, and the last one on stays on unless the group
// allows switching off.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;  // shown while on

    bool isOn() const { return m_isOn; }
    // Runs the value-changed handlers when the value changes (unless notify is false).
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return m_group.Get(); }
    void AddOnValueChanged(const Delegate<void(bool)>& handler) {
        m_onValueChanged.push_back(handler);
    }
    bool RemoveOnValueChanged(const Delegate<void(bool)>& handler);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowGraphic();
    bool m_isOn = false;
    Ref<ToggleGroup> m_group;
    std::vector<Delegate<void(bool)>> m_onValueChanged;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // Turns the others off.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;

private:
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine::ui
