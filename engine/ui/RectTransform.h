#pragma once
// The rect layout of a UI node: anchors in the parent's rect, a pivot, a size relative to the
// anchors and the pivot's position relative to the anchor reference point. The node's local
// position is written from these by the layout pass; a local position set from outside (a move
// tween) is taken over as the new anchored position, so both ways of moving a widget agree.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // Edges relative to the anchor corners: offsetMin is the lower-left, offsetMax the upper
    // right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches over the parent: anchors (0,0)-(1,1), no offsets.
    void Stretch();
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect in the node's own space (origin at the pivot).
    Rect rect() const;
    // The parent's rect in the parent's space; a fixed size for roots (canvases set it).
    Rect parentRect() const;
    // Size of a root rect (a canvas); ignored for rects under another rect.
    void SetRootSize(Vector2 size) { m_rootSize = size; }
    bool IsRoot() const;

    // Writes the node's local position from the layout; takes over outside moves first.
    void ApplyLayout();

    static RectTransform* Of(const Node* node);
    // The node's rect transform, added when missing.
    static RectTransform& Ensure(Node* node);

private:
    Vector2 AnchorReference() const;
    void AdoptOutsideMove() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable Vector2 m_anchoredPosition{};
    mutable Vector2 m_written{};
    mutable bool m_hasWritten = false;
    Vector2 m_rootSize{0.0f, 0.0f};
};

// The four corners of a node's rect in another node's space (lower left, upper left, upper
// right, lower right).
struct Corners {
    Vector3 p[4];
};
Corners RectCornersIn(const RectTransform& rect, const Matrix4x4& toSpace);

}  // namespace engine::ui
