#pragma once
// A value between minValue and maxValue shown by a fill rect (and an optional handle) and set
// by pressing or dragging along the slider (left to right, or bottom to top).

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, BottomToTop };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void SetRange(float min, float max);
    float value() const { return m_value; }
    // Clamped (and rounded for whole numbers); handlers run when the value changes.
    void SetValue(float value, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    void AddOnValueChanged(const Delegate<void(float)>& handler) {
        m_onValueChanged.push_back(handler);
    }
    void RemoveAllOnValueChanged() { m_onValueChanged.clear(); }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

protected:
    void Start() override { UpdateVisuals(); }
    void UpdateVisuals();

private:
    void SetFromPointer(const PointerEventData& data);

    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    std::vector<Delegate<void(float)>> m_onValueChanged;
};

}  // namespace engine::ui
