#pragma once
// A drawing surface: a root canvas covers the screen (its rect is the screen size divided by
// the scale factor of its scaler, centred on its node) and draws the graphics below it, in
// hierarchy order, after the scene cameras. Root canvases draw by sorting layer, then sorting
// order, then the order they were enabled. A canvas under another one draws as part of it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    // The camera that draws it: only a canvas whose node layer the camera sees is drawn.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    bool pixelPerfect = false;
    bool overrideSorting = false;
    int sortingLayer = 0;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The root canvas above (or on) the node.
    static Canvas* RootOf(const Node* node);

    // Canvas units per screen pixel inverse: screen pixels = canvas units * scaleFactor.
    float scaleFactor() const;
    // The canvas rect's size in canvas units.
    Vector2 size() const;
    // Sets the root rect from the screen size and the scaler.
    void UpdateRootRect();
    // A screen point (pixels, origin bottom left) in canvas space (origin at the centre).
    Vector2 ScreenToCanvas(Vector2 screen) const;
    // From a node's space into canvas space.
    Matrix4x4 NodeToCanvas(const Node* node) const;
    // Active, enabled, and seen by its camera.
    bool IsDrawn() const;
    std::uint64_t enableOrder() const { return m_enableOrder; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t m_enableOrder = 0;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1440.0f, 2560.0f};
    // 0 matches the width, 1 the height, between them a logarithmic mix.
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // for ConstantPixelSize

    float ScaleFor(float screenWidth, float screenHeight) const;
};

// Clips the graphics below it to its rect; rays outside the rect miss them too.
class RectMask : public Component {
protected:
    void Awake() override;
};

}  // namespace engine::ui
