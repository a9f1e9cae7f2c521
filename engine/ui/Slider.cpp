/*
 * Keeps a value within a range and maps it both ways: a pointer position becomes a fraction of the
 * track and then a value, and the value becomes a fraction that places the anchors of the fill and
 * handle. Both SetRange and pointer input end in SetValue, which updates the visuals before it
 * runs handlers.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetRange(float min, float max) {
    m_min = min;
    m_max = max < min ? min : max;
    // Fits the current value to the new range without notifying: going from 0..10 to 0..5 with a
    // value of 8 leaves 5 and runs no handler.
    SetValue(m_value, false);
}

void Slider::SetValue(float value, bool notify) {
    float v = math::Clamp(value, m_min, m_max);
    if (wholeNumbers) {
        v = std::round(v);
    }
    const bool changed = v != m_value;
    m_value = v;
    // Runs even when the value is unchanged, because SetRange may have moved the bounds and with
    // them the fraction shown.
    UpdateVisuals();
    if (changed && notify) {
        // Iterates over a copy, so a handler may add or clear handlers without invalidating the
        // loop.
        const auto handlers = m_onValueChanged;
        for (const auto& h : handlers) {
            if (h) {
                h(v);
            }
        }
    }
}

float Slider::normalizedValue() const {
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(math::Lerp(m_min, m_max, math::Clamp01(t)));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight;
    if (RectTransform* fill = fillRect.Get()) {
        // Only the anchors along the slider's direction are written; those across it keep their
        // values. The fill spans 0 to t, while the handle gets t for both anchors.
        Vector2 max = fill->anchorMax();
        (horizontal ? max.x : max.y) = t;
        Vector2 min = fill->anchorMin();
        (horizontal ? min.x : min.y) = 0.0f;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = handle->anchorMin();
        Vector2 max = handle->anchorMax();
        (horizontal ? min.x : min.y) = t;
        (horizontal ? max.x : max.y) = t;
        handle->SetAnchors(min, max);
    }
}

bool Slider::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Drag || kind == PointerEventKind::BeginDrag ||
           kind == PointerEventKind::InitializePotentialDrag || Selectable::HandlesPointer(kind);
}

void Slider::SetFromPointer(const PointerEventData& data) {
    Canvas* canvas = Canvas::RootOf(node());
    if (!canvas) {
        return;
    }
    // Along the fill's area when there is one (the fill's parent), else the slider itself.
    Node* area = fillRect.Get() && fillRect->node()->parent() ? fillRect->node()->parent() : node();
    RectTransform* rt = RectTransform::Of(area);
    if (!rt) {
        return;
    }
    const Vector2 p = canvas->ScreenToCanvas(data.position);
    const Vector3 local = canvas->NodeToCanvas(area).Inverse().MultiplyPoint3x4({p.x, p.y, 0});
    const Rect r = rt->rect();
    // For a rect starting at -100 with width 200, a local x of 50 gives 0.75. The tiny minimum
    // avoids division by zero, and SetNormalizedValue clamps positions beyond the ends.
    const float t = direction == Direction::LeftToRight
                        ? (local.x - r.x) / std::max(r.width, 1e-6f)
                        : (local.y - r.y) / std::max(r.height, 1e-6f);
    SetNormalizedValue(t);
}

void Slider::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    Selectable::OnPointerEvent(kind, data);
    if (!interactable()) {
        return;
    }
    if (kind == PointerEventKind::Down || kind == PointerEventKind::Drag) {
        SetFromPointer(data);
    }
}

}  // namespace engine::ui
