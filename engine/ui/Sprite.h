#pragma once
// A picture in a texture: its pixel rect (origin at the texture's bottom left, as texture
// coordinates run), the borders kept unstretched when drawn sliced, and its name. Atlases hand
// these out; the built-in rounded rectangles stand in for widgets that have no picture.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace engine::ui {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
public:
    // pixelsPerUnit: texture pixels per canvas unit when drawn at natural size (borders too).
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect pixelRect,
           SpriteBorder border = {}, float pixelsPerUnit = 1.0f);

    const std::string& name() const { return m_name; }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    Rect rect() const { return m_rect; }
    SpriteBorder border() const { return m_border; }
    // In texture pixels; naturalSize() in canvas units.
    Vector2 size() const { return {m_rect.width, m_rect.height}; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector2 naturalSize() const { return size() / m_pixelsPerUnit; }
    // Texture coordinates of a point given in pixels from the sprite's lower-left corner.
    Vector2 UvAt(float px, float py) const;

    // A white rounded rectangle with anti-aliased corners of the given radius in canvas units,
    // sliced so that any size keeps round corners; cached per radius in the current World.
    // Large radii share a texture of bounded size drawn at fewer pixels per unit.
    static std::shared_ptr<Sprite> RoundedRect(int radius);

private:
    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    SpriteBorder m_border;
    float m_pixelsPerUnit = 1.0f;
};

}  // namespace engine::ui
