/*
 * Computes a UI node's rect and local position from its anchors, pivot, size delta and anchored
 * position. Sizes are resolved upwards through the parents until a root, which has a fixed size or
 * its own size delta. Setters first take over any move made directly on the node, then change
 * their fields, then call ApplyLayout to write the position back. The last written position is
 * remembered, and a difference from it is how an outside move is recognised.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"

namespace engine::ui {

RectTransform* RectTransform::Of(const Node* node) {
    return node ? node->GetComponent<RectTransform>() : nullptr;
}

RectTransform& RectTransform::Ensure(Node* node) {
    if (RectTransform* rt = node->GetComponent<RectTransform>()) {
        return *rt;
    }
    return *node->AddComponent<RectTransform>();
}

// Only the direct parent counts: a plain node in between makes this rect a root even if a node
// further up has a rect transform.
bool RectTransform::IsRoot() const {
    return !node() || !Of(node()->parent());
}

Rect RectTransform::parentRect() const {
    if (!node()) {
        return {0, 0, 0, 0};
    }
    if (RectTransform* parent = Of(node()->parent())) {
        return parent->rect();
    }
    // A root has no parent rect, so its root size is used, centred on the origin.
    return {-0.5f * m_rootSize.x, -0.5f * m_rootSize.y, m_rootSize.x, m_rootSize.y};
}

// The size delta is added to the span between the anchors. With a parent 400 wide, anchors 0 to 1
// and a delta of -20, the width is 380, and a pivot of 0.5 puts x at -190.
Rect RectTransform::rect() const {
    Vector2 size = m_sizeDelta;
    if (IsRoot()) {
        if (m_rootSize.x > 0.0f || m_rootSize.y > 0.0f) {
            size = m_rootSize;
        }
    } else {
        const Rect pr = parentRect();
        size.x += (m_anchorMax.x - m_anchorMin.x) * pr.width;
        size.y += (m_anchorMax.y - m_anchorMin.y) * pr.height;
    }
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The point between the anchors, at the pivot's fraction, from which the anchored position is
// measured. For a parent from -200 to 200 with anchors 0.25 and 0.75, the span is -100 to 100 and
// a pivot of 0.5 gives 0.
Vector2 RectTransform::AnchorReference() const {
    if (IsRoot()) {
        return {0, 0};
    }
    const Rect pr = parentRect();
    const float minX = pr.x + m_anchorMin.x * pr.width;
    const float maxX = pr.x + m_anchorMax.x * pr.width;
    const float minY = pr.y + m_anchorMin.y * pr.height;
    const float maxY = pr.y + m_anchorMax.y * pr.height;
    return {math::Lerp(minX, maxX, m_pivot.x), math::Lerp(minY, maxY, m_pivot.y)};
}

// If the layout wrote x = 10 and a tween then set 25, the anchored position grows by 15. Comparing
// with the written value, not a freshly computed one, keeps a parent's resize from being mistaken
// for a move. It is const because getters need it too, hence the mutable fields.
void RectTransform::AdoptOutsideMove() const {
    if (!node() || !m_hasWritten) {
        return;
    }
    const Vector2 local = node()->localPosition().XY();
    if (!(local == m_written)) {
        m_anchoredPosition += local - m_written;
        m_written = local;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptOutsideMove();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Must come before the assignment; otherwise ApplyLayout would add the pending outside move on
    // top of the new value.
    AdoptOutsideMove();
    m_anchoredPosition = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    AdoptOutsideMove();
    m_anchorMin = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    AdoptOutsideMove();
    m_anchorMax = v;
    ApplyLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    AdoptOutsideMove();
    m_anchorMin = min;
    m_anchorMax = max;
    ApplyLayout();
}
void RectTransform::SetPivot(Vector2 v) {
    AdoptOutsideMove();
    m_pivot = v;
    ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    AdoptOutsideMove();
    m_sizeDelta = v;
    ApplyLayout();
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 pos = anchoredPosition();
    return {pos.x - m_sizeDelta.x * m_pivot.x, pos.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 pos = anchoredPosition();
    return {pos.x + m_sizeDelta.x * (1.0f - m_pivot.x), pos.y + m_sizeDelta.y * (1.0f - m_pivot.y)};
}

// Moves the lower-left edges and leaves the upper-right ones in place. With pivot 0.5, size delta
// 100 and position 0, changing offsetMin from -50 to -30 gives size delta 80 and position 10, so
// offsetMax is still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    AdoptOutsideMove();
    m_sizeDelta -= offset;
    m_anchoredPosition += Vector2{offset.x * (1.0f - m_pivot.x), offset.y * (1.0f - m_pivot.y)};
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    AdoptOutsideMove();
    m_sizeDelta += offset;
    m_anchoredPosition += Vector2{offset.x * m_pivot.x, offset.y * m_pivot.y};
    ApplyLayout();
}

void RectTransform::Stretch() {
    AdoptOutsideMove();
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {0, 0};
    m_anchoredPosition = {0, 0};
    ApplyLayout();
}

// Solves rect() for the size delta: a width of 300 under a parent 400 wide with anchors 0 to 1
// needs a delta of -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect pr = parentRect();
    Vector2 delta = m_sizeDelta;
    if (axis == Axis::Horizontal) {
        delta.x = size - (IsRoot() ? 0.0f : (m_anchorMax.x - m_anchorMin.x) * pr.width);
    } else {
        delta.y = size - (IsRoot() ? 0.0f : (m_anchorMax.y - m_anchorMin.y) * pr.height);
    }
    SetSizeDelta(delta);
}

void RectTransform::ApplyLayout() {
    if (!node()) {
        return;
    }
    AdoptOutsideMove();
    // A root's position is not driven by the layout. Its current position is recorded so that
    // later moves are measured from it.
    if (IsRoot()) {
        m_written = node()->localPosition().XY();
        m_hasWritten = true;
        return;
    }
    const Vector2 pos = AnchorReference() + m_anchoredPosition;
    const Vector3 local = node()->localPosition();
    if (!(local.XY() == pos)) {
        // The layout is flat, so the node's own z is carried over.
        node()->SetLocalPosition({pos.x, pos.y, local.z});
    }
    m_written = pos;
    m_hasWritten = true;
}

Corners RectCornersIn(const RectTransform& rect, const Matrix4x4& toSpace) {
    const Rect r = rect.rect();
    Corners c;
    c.p[0] = toSpace.MultiplyPoint3x4({r.x, r.y, 0});
    c.p[1] = toSpace.MultiplyPoint3x4({r.x, r.y + r.height, 0});
    c.p[2] = toSpace.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
    c.p[3] = toSpace.MultiplyPoint3x4({r.x + r.width, r.y, 0});
    return c;
}

}  // namespace engine::ui
