#include "game/coloring/scene/PictureFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"

PictureFit::Area PictureFit::AreaFor(float w, float h) {
    // The canvas matches the reference width on screens taller than the reference, else its
    // height, so the bars keep their share of the one the canvas follows.
    const float scale =
        w / h > kReferenceWidth / kReferenceHeight ? h / kReferenceHeight : w / kReferenceWidth;
    const float bottom = kPaletteBarHeight * scale;
    const float top = kTopBarHeight * scale;
    return {0.0f, bottom, w, std::max(0.0f, h - bottom - top)};
}

float PictureFit::PixelsPerUnit(const Area& area, engine::Vector2 size) {
    if (!(size.x > 0) || !(size.y > 0)) {
        return 0.0f;
    }
    return std::min(area.width / size.x, area.height / size.y);
}

void PictureFit::Apply(engine::Camera& camera, engine::Vector2 size, engine::Vector3 centre) {
    engine::Node* node = camera.node();
    const float w = static_cast<float>(camera.pixelWidth());
    const float h = static_cast<float>(camera.pixelHeight());
    if (!node || !(w > 0) || !(h > 0)) {
        return;
    }
    const Area area = AreaFor(w, h);
    const float k = PixelsPerUnit(area, size);
    if (!(k > 0)) {
        return;
    }
    const float halfHeight = 0.5f * h / k;  // world units from the view's centre to its top
    // The picture's centre lands on the area's centre.
    const float cx = area.left + 0.5f * area.width;
    const float cy = area.bottom + 0.5f * area.height;
    const float x = centre.x + (0.5f * w - cx) / k;
    const float y = centre.y + (0.5f * h - cy) / k;
    float z = node->position().z;
    if (camera.orthographic) {
        camera.orthographicSize = halfHeight;
    } else {
        const float tanHalf = std::tan(0.5f * camera.fieldOfView * engine::math::kDeg2Rad);
        if (!(tanHalf > 0)) {
            return;
        }
        z = centre.z - halfHeight / tanHalf;
    }
    node->SetPosition({x, y, z});
}
