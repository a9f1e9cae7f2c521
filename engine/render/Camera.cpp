/*
 * Derives the camera's pixel size, matrices and point conversions from its public fields, its node
 * and its target. The pixel size sets the aspect ratio, which shapes both the projection and the
 * way back from screen to world. These results are computed afresh on each call, so a changed
 * field takes effect at once. Drawing is handed to the render system, which the camera joins when
 * enabled and leaves when disabled.
 */
#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/render/RenderSystem.h"

namespace engine {

int Camera::targetWidth() const {
    return m_target ? m_target->width() : RenderSystem::Current().screenWidth();
}

int Camera::targetHeight() const {
    return m_target ? m_target->height() : RenderSystem::Current().screenHeight();
}

// The cast truncates: a rect width of 0.5 on an 801 pixel target gives 400, not 400.5.
int Camera::pixelWidth() const {
    return static_cast<int>(rect.width * static_cast<float>(targetWidth()));
}
int Camera::pixelHeight() const {
    return static_cast<int>(rect.height * static_cast<float>(targetHeight()));
}

float Camera::aspect() const {
    const int h = pixelHeight();
    // A viewport less than one pixel high has no ratio; 1 stands in so that nothing divides by
    // zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfWidth = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize,
                                nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The node looks along +z; GL's view space looks along -z, so flip z after inverting.
    const Matrix4x4 inverse = node() ? node()->worldToLocal() : Matrix4x4::Identity();
    // Without a node the camera acts as if at the origin: a point at z = 5 gets view z = -5.
    return Matrix4x4::Scale({1, 1, -1}) * inverse;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector3 clip = projectionMatrix().MultiplyPoint(view);
    // Projected x and y run from -1 to 1 across the view, so 0 becomes 0.5, the middle. Negating
    // view z makes the distance positive in front.
    return {(clip.x + 1.0f) * 0.5f, (clip.y + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    const float width = static_cast<float>(targetWidth());
    const float height = static_cast<float>(targetHeight());
    return {rect.x * width + viewport.x * static_cast<float>(pixelWidth()),
            rect.y * height + viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float width = static_cast<float>(targetWidth());
    const float height = static_cast<float>(targetHeight());
    // Undoes the viewport mapping: on a full 800 pixel width, x = 600 gives 600 / 800 * 2 - 1 =
    // 0.5.
    const float ndcX = (screen.x - rect.x * width) / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY =
        (screen.y - rect.y * height) / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, -screen.z};
    } else {
        // The visible half height grows with distance: for 60 degrees at z = 10 it is 10 * tan(30
        // degrees), about 5.77.
        const float halfHeight = screen.z * std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
        view = {ndcX * halfHeight * aspect(), ndcY * halfHeight, -screen.z};
    }
    return worldToCameraMatrix().Inverse().MultiplyPoint3x4(view);
}

void Camera::Render() {
    RenderSystem::Current().RenderCamera(*this);
}

void Camera::OnEnable() {
    RenderSystem::Current().Register(this);
}
void Camera::OnDisable() {
    // Find's result is tested because the render system may already be gone when a camera is
    // disabled.
    if (RenderSystem* system = RenderSystem::Find()) {
        system->Unregister(this);
    }
}

}  // namespace engine
