#pragma once
// A pressable widget whose click handlers run, in the order added, on each click.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
public:
    void AddOnClick(const Action& handler) { m_onClick.push_back(handler); }
    // Removes the last handler equal to this one.
    bool RemoveOnClick(const Action& handler);
    void RemoveAllOnClick() { m_onClick.clear(); }
    std::size_t onClickCount() const { return m_onClick.size(); }
    // As a tap would.
    void Click();

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

private:
    std::vector<Action> m_onClick;
};

}  // namespace engine::ui
