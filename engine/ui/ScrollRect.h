#pragma once
// A viewport over a larger content rect moved by dragging: the content follows the finger,
// keeps its velocity after release (inertia, slowing by decelerationRate per second) and
// springs back when pulled past its edges (elastic), or stops at them (clamped). The velocity a
// release leaves is the content's speed over the drag's last moments, however few frames the
// drag took. A mouse wheel notch scrolls it by scrollSensitivity, stopping at its edges.
// normalizedPosition is (0, 0) at the lower-left end and (1, 1) at the upper right.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component, public IPointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this node when empty
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 160.0f;  // content units per wheel notch

    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 v) { m_velocity = v; }
    bool dragging() const { return m_dragging; }
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    void StopMovement() { m_velocity = {0, 0}; }
    // Content and viewport sizes in the viewport's space.
    Vector2 contentSize() const;
    Vector2 viewportSize() const;
    void AddOnValueChanged(const Delegate<void(Vector2)>& h) { m_onValueChanged.push_back(h); }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

    // Moves the content by hand (anchored position), notifying listeners.
    void SetContentPosition(Vector2 anchored);
    // One step of inertia and elastic return (LateUpdate calls it with the frame time).
    void Step(float dt);

protected:
    void LateUpdate() override;

private:
    RectTransform* View() const;
    bool LocalPoint(const PointerEventData& data, Vector2& out) const;
    // How far the content must move to sit inside its bounds (zero when it does).
    Vector2 CalculateOffset(Vector2 delta) const;
    void Notify();
    void Sample(double time);
    void ReleaseVelocity(double time);
    void Scroll(Vector2 notches);

    struct DragSample {
        Vector2 position;
        double time = 0.0;
    };
    std::vector<DragSample> m_samples;  // content positions over the drag's last moments

    Vector2 m_velocity{};
    bool m_dragging = false;
    Vector2 m_pointerStart{};
    Vector2 m_contentStart{};
    Vector2 m_prevPosition{};
    Vector2 m_lastNotified{1e30f, 1e30f};
    std::vector<Delegate<void(Vector2)>> m_onValueChanged;
};

}  // namespace engine::ui
