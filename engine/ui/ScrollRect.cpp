/*
 * Moves a content rect behind a viewport in response to drags, wheel turns and its own remaining
 * velocity. Pointer events set the position directly, while Step, run each frame from LateUpdate,
 * handles gliding and the return to the edges once no drag is active. Both rely on
 * CalculateOffset, which measures in the viewport's space how far the content is out of bounds.
 * Position changes go through SetContentPosition, which also tells the listeners. Drag samples are
 * kept so that the release can replace the velocity estimated during the drag.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The release velocity is measured over this last stretch of the drag.
constexpr double kReleaseWindowSeconds = 0.1;

// Turns the distance pulled past an edge into a smaller visible one that approaches the view size
// but never reaches it. For a pull of 100 in a view of 500, 100 * 0.55 / 500 = 0.11, and (1 - 1 /
// 1.11) * 500 is about 49.5. The sign of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
    return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring, with e approximating exp(-x). The velocity is carried between calls
// by the caller. From 0 towards 50 at rest, with smoothTime 0.1 and dt 0.02, x is 0.4, e about
// 0.67, and the result about 3.1 with a velocity near 268.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the target from either side; landing on it exactly prevents
    // oscillation.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

// The content's rect in the viewport's space as min / max corners. The content's position is
// written from the layout first: a view resized since the last layout pass (its parent just got
// its size) already reports its new rect, and the content's old position would put it out of
// bounds and send it flying.
void ContentBounds(RectTransform& content, const RectTransform& view, Vector2& min, Vector2& max) {
    content.ApplyLayout();
    const Matrix4x4 toView = view.node()->worldToLocal() * content.node()->localToWorld();
    const Corners c = RectCornersIn(content, toView);
    // Taking the extremes of all four corners keeps the box valid when the content is rotated or
    // flipped relative to the view.
    min = max = c.p[0].XY();
    for (const Vector3& p : c.p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}
}  // namespace

// Null when no viewport is set and this node has no rect transform, so callers check the result.
RectTransform* ScrollRect::View() const {
    return viewport.Get() ? viewport.Get() : RectTransform::Of(node());
}

Vector2 ScrollRect::contentSize() const {
    if (!content.Get() || !View()) {
        return {0, 0};
    }
    Vector2 min, max;
    ContentBounds(*content, *View(), min, max);
    return max - min;
}

Vector2 ScrollRect::viewportSize() const {
    RectTransform* v = View();
    if (!v) {
        return {0, 0};
    }
    const Rect r = v->rect();
    return {r.width, r.height};
}

// Tests the bounds as if the content had already moved by delta, and returns the further move
// needed. With the view's left edge at -200 and the content's at -150, offset.x is -50. An axis
// that does not scroll gives 0, as does unrestricted movement.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted || !content.Get() || !View()) {
        return offset;
    }
    Vector2 min, max;
    ContentBounds(*content, *View(), min, max);
    min += delta;
    max += delta;
    const Rect view = View()->rect();
    const Vector2 vMin{view.x, view.y};
    const Vector2 vMax{view.x + view.width, view.y + view.height};
    // A content smaller than the view sits at the view's top / left edge.
    if (horizontal) {
        if (max.x - min.x < view.width) {
            offset.x = vMin.x - min.x;
        } else if (min.x > vMin.x) {
            offset.x = vMin.x - min.x;
        } else if (max.x < vMax.x) {
            offset.x = vMax.x - max.x;
        }
    }
    if (vertical) {
        // Once the content is at least as tall as the view, it can leave a gap at only one end at
        // a time, so the order of the next two tests does not matter.
        if (max.y - min.y < view.height) {
            offset.y = vMax.y - max.y;
        } else if (max.y < vMax.y) {
            offset.y = vMax.y - max.y;
        } else if (min.y > vMin.y) {
            offset.y = vMin.y - min.y;
        }
    }
    return offset;
}

// Converts from screen to root canvas to viewport space. The viewport is the frame of reference
// because the content itself moves during the drag. On failure out is left untouched.
bool ScrollRect::LocalPoint(const PointerEventData& data, Vector2& out) const {
    Canvas* canvas = Canvas::RootOf(node());
    RectTransform* v = View();
    if (!canvas || !v) {
        return false;
    }
    const Vector2 p = canvas->ScreenToCanvas(data.position);
    out = canvas->NodeToCanvas(v->node()).Inverse().MultiplyPoint3x4({p.x, p.y, 0}).XY();
    return true;
}

// Down, up and click are declined, so they can go to other handlers.
bool ScrollRect::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::InitializePotentialDrag ||
           kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
           kind == PointerEventKind::EndDrag || kind == PointerEventKind::Scroll;
}

void ScrollRect::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    switch (kind) {
        case PointerEventKind::InitializePotentialDrag:
            // Pressing on gliding content stops it, even if no drag follows.
            m_velocity = {0, 0};
            break;
        case PointerEventKind::BeginDrag:
            // If the point cannot be converted, the drag does not start and later Drag events are
            // ignored.
            if (LocalPoint(data, m_pointerStart)) {
                m_contentStart = c->anchoredPosition();
                m_dragging = true;
                m_samples.clear();
                Sample(data.time);
            }
            break;
        case PointerEventKind::Drag: {
            Vector2 local;
            if (!m_dragging || !LocalPoint(data, local)) {
                break;
            }
            // Measured from the start of the drag rather than the last event, so the edge limits
            // applied below do not accumulate and the content lines up with the finger again when
            // it comes back.
            Vector2 position = m_contentStart + (local - m_pointerStart);
            if (!horizontal) {
                position.x = c->anchoredPosition().x;
            }
            if (!vertical) {
                position.y = c->anchoredPosition().y;
            }
            const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
            // This puts the content exactly on the edge. In elastic mode the damped share of the
            // pull is then given back: an offset of -100 in a view of 500 leaves the content about
            // 49.5 past the edge.
            position += offset;
            if (movementType == MovementType::Elastic) {
                const Vector2 view = viewportSize();
                if (offset.x != 0.0f) {
                    position.x -= RubberDelta(offset.x, view.x);
                }
                if (offset.y != 0.0f) {
                    position.y -= RubberDelta(offset.y, view.y);
                }
            }
            SetContentPosition(position);
            Sample(data.time);
            break;
        }
        case PointerEventKind::EndDrag:
            if (m_dragging && inertia) {
                ReleaseVelocity(data.time);
            }
            m_dragging = false;
            break;
        case PointerEventKind::Scroll:
            Scroll(data.scrollDelta);
            break;
        default:
            break;
    }
}

void ScrollRect::Sample(double time) {
    if (RectTransform* c = content.Get()) {
        m_samples.push_back({c->anchoredPosition(), time});
        // Drops the oldest sample only while the next one is also at or before the window's start,
        // so one sample from before the window survives as a base. At time 0.2, samples at 0,
        // 0.05, 0.12 and 0.2 shrink to the last three.
        while (m_samples.size() > 2 && m_samples[1].time <= time - kReleaseWindowSeconds) {
            m_samples.erase(m_samples.begin());
        }
    }
}

// Held still before the release, the window holds no movement and the content stops.
void ScrollRect::ReleaseVelocity(double time) {
    // Adds the release point first, which guarantees that back() is valid and that the search
    // below finds a sample. The content must be set, as OnPointerEvent has checked.
    Sample(time);
    const DragSample& last = m_samples.back();
    auto base = std::find_if(m_samples.begin(), m_samples.end(), [&](const DragSample& s) {
        return s.time >= time - kReleaseWindowSeconds;
    });
    if (base != m_samples.begin()) {
        --base;  // the stretch starts inside the sample before the window
    }
    const double dt = last.time - base->time;
    // With too little time between the samples the division would blow up, so the velocity Step
    // estimated during the drag is kept.
    if (dt > 1e-4) {
        m_velocity = (last.position - base->position) / static_cast<float>(dt);
    }
    m_samples.clear();
}

// Wheel up shows what lies above: the content moves down. Scrolling stops at the edges.
void ScrollRect::Scroll(Vector2 notches) {
    RectTransform* c = content.Get();
    if (!c || m_dragging) {
        return;
    }
    Vector2 delta{-notches.x, -notches.y};
    // For a view that scrolls along one axis, a turn mainly along the other axis is redirected to
    // it.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) {
        delta.y = delta.x;
    }
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) {
        delta.x = -delta.y;  // an upright wheel turned up goes back towards the start
    }
    if (!horizontal) {
        delta.x = 0;
    }
    if (!vertical) {
        delta.y = 0;
    }
    m_velocity = {0, 0};
    Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // The full offset is applied in elastic mode too, so the wheel does not stretch past the
    // edges.
    if (movementType != MovementType::Unrestricted) {
        position += CalculateOffset(position - c->anchoredPosition());
    }
    SetContentPosition(position);
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    if (RectTransform* c = content.Get()) {
        c->SetAnchoredPosition(anchored);
        Notify();
    }
}

// The last position starts at a huge value so the first call gets through. It is updated before
// the handlers run, so a handler that sets the same position again does not recurse.
void ScrollRect::Notify() {
    const Vector2 pos = content.Get() ? content->anchoredPosition() : Vector2{};
    if (pos == m_lastNotified) {
        return;
    }
    m_lastNotified = pos;
    const Vector2 n = normalizedPosition();
    // Iterating over a copy lets a handler add listeners without invalidating the loop.
    const auto handlers = m_onValueChanged;
    for (const auto& h : handlers) {
        if (h) {
            h(n);
        }
    }
}

void ScrollRect::LateUpdate() {
    Step(static_cast<float>(Time::Current().deltaTime));
}

void ScrollRect::Step(float dt) {
    RectTransform* c = content.Get();
    if (!c || dt <= 0.0f) {
        return;
    }
    const Vector2 offset = CalculateOffset({0, 0});
    Vector2 position = c->anchoredPosition();
    // A non-zero offset is enough to enter, so content left out of bounds by a resize is corrected
    // even when it is at rest.
    if (!m_dragging && (offset != Vector2{0, 0} || m_velocity != Vector2{0, 0})) {
        for (int axis = 0; axis < 2; ++axis) {
            float& pos = axis == 0 ? position.x : position.y;
            float& vel = axis == 0 ? m_velocity.x : m_velocity.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0.0f) {
                pos = SmoothDamp(pos, pos + off, vel, elasticity, dt);
                if (std::fabs(vel) < 1.0f) {
                    vel = 0.0f;
                }
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate. At
                // 0.135, a speed of 1000 falls to 135 after one second, or to about 961 after 0.02
                // seconds. Below 1 unit per second it stops.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1.0f) {
                    vel = 0.0f;
                }
                pos += vel * dt;
            } else {
                vel = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Gliding may have carried the content over an edge in this step, so the new position
            // is checked again before it is stored.
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentPosition(position);
    }
    if (m_dragging && inertia) {
        const Vector2 v = (c->anchoredPosition() - m_prevPosition) / dt;
        // Blends in the speed since the previous step; at dt 0.02 the new value weighs 0.2, and
        // from 0.1 upwards it replaces the old one.
        m_velocity = Vector2::Lerp(m_velocity, v, std::min(1.0f, dt * 10.0f));
    }
    m_prevPosition = c->anchoredPosition();
}

// Gives the hidden part before the view's lower-left edge as a share of all that is hidden. With a
// view from -200 to 200 and content 1000 wide starting at -500, x is 300 / 600 = 0.5. Content that
// fits gives 0, and content pulled past an edge gives values outside 0 to 1.
Vector2 ScrollRect::normalizedPosition() {
    if (!content.Get() || !View()) {
        return {0, 0};
    }
    Vector2 min, max;
    ContentBounds(*content, *View(), min, max);
    const Rect view = View()->rect();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) {
            return 0.0f;
        }
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(min.x, max.x - min.x, view.x, view.width),
            axis(min.y, max.y - min.y, view.y, view.height)};
}

// The inverse of normalizedPosition: in the same example, 0.5 asks for a left edge at -200 - 0.5 *
// 600 = -500, and the anchored position shifts by the difference. The value is not clamped, and an
// axis that is disabled or fits the view stays where it is.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c || !View()) {
        return;
    }
    Vector2 min, max;
    ContentBounds(*c, *View(), min, max);
    const Rect view = View()->rect();
    Vector2 pos = c->anchoredPosition();
    if (horizontal && max.x - min.x > view.width) {
        const float targetMin = view.x - p.x * (max.x - min.x - view.width);
        pos.x += targetMin - min.x;
    }
    if (vertical && max.y - min.y > view.height) {
        const float targetMin = view.y - p.y * (max.y - min.y - view.height);
        pos.y += targetMin - min.y;
    }
    // Cleared so that leftover inertia does not carry the content away from the requested
    // position.
    m_velocity = {0, 0};
    SetContentPosition(pos);
}

}  // namespace engine::ui
