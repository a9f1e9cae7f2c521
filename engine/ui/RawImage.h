#pragma once
// A whole texture (a loaded picture or a render texture) drawn over the rect through a uv
// rectangle; moving the rectangle's position scrolls a repeating texture.

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<TextureBase> texture;
    Rect uvRect{0, 0, 1, 1};

    void Populate(UIGeometry& out) override;
    std::shared_ptr<Material> DrawMaterial() override { return UIMaterialFor(texture); }
};

}  // namespace engine::ui
