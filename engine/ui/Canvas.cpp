/*
 * Ties a canvas to the screen: finds the root canvas of a node, converts pixels to canvas units,
 * and says whether the canvas is drawn. Sizes and point conversions divide by scaleFactor(), which
 * comes from an enabled CanvasScaler on the same node or is 1. Enabling registers the canvas with
 * the UISystem and disabling takes it out.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// Disabled canvases above do not count, so turning off a parent canvas can make this one a root.
bool Canvas::isRootCanvas() const {
    for (const Node* n = node() ? node()->parent() : nullptr; n; n = n->parent()) {
        if (const Canvas* c = n->GetComponent<Canvas>(); c && c->enabled()) {
            return false;
        }
    }
    return true;
}

// The walk goes on to the top and keeps the last match, so the outermost enabled canvas wins over
// nearer ones.
Canvas* Canvas::RootOf(const Node* node) {
    Canvas* found = nullptr;
    for (const Node* n = node; n; n = n->parent()) {
        if (Canvas* c = n->GetComponent<Canvas>(); c && c->enabled()) {
            found = c;
        }
    }
    return found;
}

void Canvas::Awake() {
    RectTransform::Ensure(node());
}

void Canvas::OnEnable() {
    m_enableOrder = UISystem::Current().NextEnableOrder();
    UISystem::Current().Register(this);
    // Touches reach widgets only through the event system: a canvas on screen needs it running.
    EventSystem::Current();
}

void Canvas::OnDisable() {
    if (UISystem* system = UISystem::Find()) {
        system->Unregister(this);
    }
}

float Canvas::scaleFactor() const {
    const RenderSystem& rs = RenderSystem::Current();
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        return scaler->ScaleFor(static_cast<float>(rs.screenWidth()),
                                static_cast<float>(rs.screenHeight()));
    }
    return 1.0f;
}

Vector2 Canvas::size() const {
    const RenderSystem& rs = RenderSystem::Current();
    const float s = scaleFactor();
    return {static_cast<float>(rs.screenWidth()) / s, static_cast<float>(rs.screenHeight()) / s};
}

void Canvas::UpdateRootRect() {
    RectTransform& rt = RectTransform::Ensure(node());
    const Vector2 sz = size();
    rt.SetRootSize(sz);
    rt.SetSizeDelta(sz);
}

// With a 720x1280 screen and a scale of 0.5, the pixel (360, 640) gives (0, 0) and the corner
// (720, 1280) gives (720, 1280).
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    const RenderSystem& rs = RenderSystem::Current();
    const float s = scaleFactor();
    return {(screen.x - 0.5f * static_cast<float>(rs.screenWidth())) / s,
            (screen.y - 0.5f * static_cast<float>(rs.screenHeight())) / s};
}

Matrix4x4 Canvas::NodeToCanvas(const Node* other) const {
    return node()->worldToLocal() * other->localToWorld();
}

bool Canvas::IsDrawn() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    // The camera matters only in camera mode; an overlay canvas, or one with no camera, is drawn
    // whenever it is active and enabled.
    if (const Camera* camera = worldCamera.Get();
        camera && renderMode == RenderMode::ScreenSpaceCamera) {
        return camera->isActiveAndEnabled() && camera->IsLayerVisible(node()->layer());
    }
    return true;
}

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    // The logarithms below need positive ratios, and callers divide by the result, so unusable
    // sizes give 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f) {
        return 1.0f;
    }
    // Mixing logarithms makes doubling and halving cancel out. With a 1440x2560 reference, a
    // 2880x1280 screen and a match of 0.5, the logs are 1 and -1, their mix is 0 and the scale is
    // 1.
    const float logW = std::log2(screenWidth / referenceResolution.x);
    const float logH = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(math::Lerp(logW, logH, math::Clamp01(matchWidthOrHeight)));
}

void RectMask::Awake() {
    RectTransform::Ensure(node());
}

}  // namespace engine::ui
