// The view of PaintRoot: zoom about a point, pan within limits, the smooth follow, the
// centring animation and the range correction used by the hint.
#include <cmath>

#include "engine/core/Time.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/scene/PaintRoot.h"

using engine::Vector3;

namespace {

// Centring speed (1 / seconds) zoomed out and at full zoom: a deep zoom centres more slowly.
constexpr float kCentreSpeedZoomedOut = 3.0f;
// Used as a divisor of time: scaleIng takes 1 / speed seconds, so full zoom needs one second to
// centre and a zoom close to 0 about a third of that.
constexpr float kCentreSpeedZoomedIn = 1.0f;

float Now() {
    return static_cast<float>(engine::Time::Current().time);
}
}  // namespace

float PaintRoot::Zoom() const {
    const engine::Node* root = neonRoot.Get();
    return root ? root->localScale().x : 1.0f;
}

// `depth` is the distance in front of the camera. Without a camera the pixel coordinates come back
// unchanged with z 0.
Vector3 PaintRoot::ScreenToWorld(Vector3 screen, float depth) const {
    if (!myCamera) {
        return {screen.x, screen.y, 0};
    }
    return myCamera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

// Follows a target moving in a straight line from y0 to yt during the step, with exponential lag;
// being the exact solution, it needs no small steps. With x0 = y0 = 0, yt = 10 and t * k = 1, f is
// 10 and the result is 10 - 10 + 10 * 0.368 = 3.68. Only the product of t and k matters.
Vector3 PaintRoot::SuperSmoothLerp(Vector3 x0, Vector3 y0, Vector3 yt, float t, float k) {
    const float d = t * k;
    // A frame of zero length would divide by zero below; the negated test also catches NaN.
    if (!(d > 0)) {
        return x0;
    }
    const Vector3 f = (yt - y0) / d;
    return yt - f + (x0 - y0 + f) * std::exp(-d);
}

// Keeps the picture point under the focus fixed on screen: it notes that point in local space,
// rescales, then shifts the root by however far the point moved.
void PaintRoot::scaleTarget(float scale, Vector3 scaleFoucus) {
    if (!neonRoot) {
        return;
    }
    engine::Node* root = neonRoot.Get();
    const Vector3 p = root->localPosition();
    const float camZ = myCamera && myCamera->node() ? myCamera->node()->position().z : 0.0f;
    const float depth = std::fabs(root->position().z - camZ);
    const Vector3 fWorld = ScreenToWorld(scaleFoucus, depth);
    // Must be taken before SetLocalScale, while the old scale still maps the focus to its picture
    // point.
    const Vector3 fLocal = root->InverseTransformPoint(fWorld);

    float zoom = root->localScale().x * scale;
    // Written as a negation so that a NaN zoom also ends up at kMinZoom.
    if (!(zoom >= kMinZoom)) {
        zoom = kMinZoom;
    } else if (zoom > kMaxZoom) {
        zoom = kMaxZoom;
    }
    root->SetLocalScale({zoom, zoom, zoom});
    CheckSizeText(zoom);

    const Vector3 moved = root->TransformPoint(fLocal);
    // With the root at 0 and a focus at x = 3, going from zoom 1 to 2 moves the point to 6, so the
    // root goes to -3. Adding a world shift to a local position relies on a parent without
    // rotation or scale.
    const Vector3 target = p + (fWorld - moved);
    moveToTargetV3 = target;
    root->SetLocalPosition(target);
    // Node, target and oldWantTo now agree, so the next UpdatePanMove does not drag the picture
    // away from the focus.
    oldWantTo = target;
    if (isShowPaint) {
        scaleCenter = false;
    }
}

// Changes only moveToTargetV3; UpdatePanMove moves the node. Returns true when both axes hit a
// limit, and also when there is no root or centring is running, in which case both flags stay
// false.
bool PaintRoot::moveTarget(Vector3 move, bool& mvx, bool& mvy) {
    mvx = false;
    mvy = false;
    if (!neonRoot || scaleCenter) {
        return true;
    }
    engine::Node* root = neonRoot.Get();
    const float camZ = myCamera && myCamera->node() ? myCamera->node()->position().z : 0.0f;
    const float depth = std::fabs(moveToTargetV3.z - camZ);
    const Vector3 d = ScreenToWorld(move, depth) - ScreenToWorld(move0, depth);

    const float k = moverangeadd / Zoom() + moverangemin;
    const Vector3 a = root->TransformPoint(v3LT * k);
    const Vector3 b = root->TransformPoint(v3RB * k);

    Vector3 target = moveToTargetV3;
    // At a limit the drag is replaced by the gap that is left. With a.x = -5, a left limit of -4
    // and d.x = 2, the sum is 1 > 0, so the target moves by 1 instead of 2.
    if (d.x + a.x - rectLeftTop.x > 0) {
        target.x -= a.x - rectLeftTop.x;
        mvx = true;
    } else if (d.x + b.x - rectRightBottom.x < 0) {
        target.x -= b.x - rectRightBottom.x;
        mvx = true;
    } else {
        target.x += d.x;
    }
    // The signs are the reverse of the x case because the top edge has the larger y.
    if (d.y + a.y - rectLeftTop.y < 0) {
        target.y -= a.y - rectLeftTop.y;
        mvy = true;
    } else if (d.y + b.y - rectRightBottom.y > 0) {
        target.y -= b.y - rectRightBottom.y;
        mvy = true;
    } else {
        target.y += d.y;
    }
    target.z = 0;
    moveToTargetV3 = target;
    return mvx && mvy;
}

void PaintRoot::UpdatePanMove() {
    if (!neonRoot) {
        return;
    }
    engine::Node* root = neonRoot.Get();
    const Vector3 next =
        lerpMove ? SuperSmoothLerp(root->localPosition(), oldWantTo, moveToTargetV3, lerpexp,
                                   static_cast<float>(engine::Time::Current().deltaTime))
                 : moveToTargetV3;
    root->SetLocalPosition(next);
    // The next step starts its target motion from the position reached here.
    oldWantTo = next;
}

void PaintRoot::ScaleIngCenter() {
    const engine::Node* root = neonRoot.Get();
    if (!root) {
        return;
    }
    scaleCenter = true;
    scalebTime = Now();
    scalebScale = root->localScale();
    scalebPos = root->localPosition();
    // At half of kMaxZoom this gives 3 - 2 * 0.5 = 2, so centring lasts half a second.
    scalesizespd = kCentreSpeedZoomedOut - (kCentreSpeedZoomedOut - kCentreSpeedZoomedIn) *
                                               engine::math::Clamp01(Zoom() / kMaxZoom);
}

// Interpolates from the state saved by ScaleIngCenter to scale one at the origin, but only for a
// completed item on show. scaleCenter stays set when c reaches 1.
void PaintRoot::scaleIng() {
    if (!scaleCenter || !neonRoot) {
        return;
    }
    engine::Node* root = neonRoot.Get();
    if (isShowPaint && CurItemData && CurItemData->State() == GlobalEnum::MainItemState::Complete) {
        const float c = engine::math::Clamp01((Now() - scalebTime) * scalesizespd);
        root->SetLocalScale(scalebScale + (Vector3::One() - scalebScale) * c);
        root->SetLocalPosition(scalebPos + (Vector3::Zero() - scalebPos) * c);
    }
    // The pan state follows the animated node; otherwise UpdatePanMove would pull it back to the
    // old target.
    moveToTargetV3 = root->localPosition();
    oldWantTo = moveToTargetV3;
    CheckSizeText(Zoom());
}

// Corrects a wanted root position for a scale `sizebig` times the current one, without moving
// anything. With at.x = 5, a left corner offset of -4, sizebig 2 and a left limit of -4, bL is 1
// and x becomes 4. The right edge is tested only when the left one passes.
Vector3 PaintRoot::GetRangePos(Vector3 at, float sizebig) const {
    if (!neonRoot) {
        return at;
    }
    const engine::Node* root = neonRoot.Get();
    const Vector3 p = root->position();
    const Vector3 l = root->TransformPoint(v3LT);
    const Vector3 r = root->TransformPoint(v3RB);
    Vector3 out = at;
    const float bL = at.x + sizebig * (l.x - p.x) - rectLeftTop.x;
    if (bL > 0) {
        out.x = at.x - bL;
    } else {
        const float bR = at.x + sizebig * (r.x - p.x) - rectRightBottom.x;
        out.x = bR < 0 ? at.x - bR : at.x;
    }
    const float dT = at.y + sizebig * (l.y - p.y) - rectLeftTop.y;
    if (dT < 0) {
        out.y = at.y - dT;
    } else {
        const float dB = at.y + sizebig * (r.y - p.y) - rectRightBottom.y;
        out.y = dB > 0 ? at.y - dB : at.y;
    }
    out.z = at.z;
    return out;
}

// Centring and the hint set the target first, so UpdatePanMove applies it in the same frame.
// Labels are flushed even when the picture is not on show.
void PaintRoot::LateUpdate() {
    if (isShowPaint) {
        scaleIng();
        if (hinted && !scaleCenter) {
            gotoHintPos();
        }
        UpdatePanMove();
    }
    FlushLabels();
}
