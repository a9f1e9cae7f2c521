/*
 * Fits the panels and the scene camera to the screen's shape. Each component's Adapt reads the
 * screen size, passes it to a static function that does the arithmetic, and writes the result to
 * its sibling component, or does nothing if that is absent.
 */
#include "game/ui/AdaptUICamera.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "game/framework/config/GlobalEnum.h"

namespace {
constexpr float kReferenceWidth = 1440.0f;
constexpr float kReferenceHeight = 2560.0f;

void Screen(float& w, float& h) {
    const engine::RenderSystem& rs = engine::RenderSystem::Current();
    w = static_cast<float>(rs.screenWidth());
    h = static_cast<float>(rs.screenHeight());
}
}  // namespace

float AdaptUICamera::MatchFor(float w, float h) {
    // The reference ratio is 0.5625: 1536 x 2048 gives 0.75 and matches the height, 1080 x 2400
    // gives 0.45 and matches the width.
    return w / h > kReferenceWidth / kReferenceHeight ? 1.0f : 0.0f;
}

void AdaptUICamera::Adapt() {
    auto* canvas = GetComponent<engine::ui::Canvas>();
    auto* scaler = GetComponent<engine::ui::CanvasScaler>();
    if (!canvas || !scaler) {
        return;
    }
    float w = 0, h = 0;
    Screen(w, h);
    scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
    scaler->matchWidthOrHeight = MatchFor(w, h);
}

float MainCameraAdapt::SizeFor(float w, float h) {
    const float reference = kReferenceWidth / kReferenceHeight;
    const float screen = w / h;
    // For 1080 x 2400, 0.5625 / 0.45 = 1.25, so the size is 16.
    return reference < screen ? StandardSize : reference / screen * StandardSize;
}

void MainCameraAdapt::Adapt() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        return;
    }
    float w = 0, h = 0;
    Screen(w, h);
    camera->orthographicSize = SizeFor(w, h);
}
