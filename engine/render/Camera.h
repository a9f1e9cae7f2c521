#pragma once
// A camera component: perspective (field of view) or orthographic (half-height size), looking
// along its node's +z with +y up; nearer objects have smaller z in its view. It clears, then
// draws the renderers whose node layer is in its culling mask, into the screen or a
// RenderTexture. Cameras render in ascending depth each frame.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
    Rect rect;                                // normalised viewport, origin bottom left

    std::shared_ptr<RenderTexture> targetTexture() const { return m_target; }
    // Null renders to the screen.
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { m_target = std::move(target); }

    // The target's size in pixels (the screen's without a target texture).
    int targetWidth() const;
    int targetHeight() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Screen points are pixels from the bottom left of the target; z is the distance in front
    // of the camera along its view direction.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

    bool IsLayerVisible(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
    }

    // Renders this camera now, outside the frame's camera pass (for example into a target
    // texture that is read back straight after).
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<RenderTexture> m_target;
};

}  // namespace engine
