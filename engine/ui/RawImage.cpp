/*
 * Draws one quad over the node's rect, pairing the uv rectangle's corners with the rect's own
 * corners.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RawImage::Populate(UIGeometry& out) {
    const Rect r = rectTransform().rect();
    out.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {uvRect.x, uvRect.y},
                {uvRect.x + uvRect.width, uvRect.y + uvRect.height}, color);
}

}  // namespace engine::ui
