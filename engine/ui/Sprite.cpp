/*
 * Converts pixel positions inside a sprite to texture coordinates and builds white rounded
 * rectangles on demand. RoundedRect first looks in a map held as a service of the current World;
 * on a miss it writes edge coverage into the alpha of a small square texture, wraps that in a
 * sprite whose borders are as wide as the corners, and stores it.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/World.h"

namespace engine::ui {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect pixelRect,
               SpriteBorder border, float pixelsPerUnit)
    : m_name(std::move(name)),
      m_texture(std::move(texture)),
      m_rect(pixelRect),
      m_border(border),
      m_pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {}

Vector2 Sprite::UvAt(float px, float py) const {
    if (!m_texture || m_texture->width() <= 0 || m_texture->height() <= 0) {
        return {0, 0};
    }
    return {(m_rect.x + px) / static_cast<float>(m_texture->width()),
            (m_rect.y + py) / static_cast<float>(m_texture->height())};
}

namespace {
struct RoundedCache {
    std::map<int, std::shared_ptr<Sprite>> sprites;
};
}  // namespace

std::shared_ptr<Sprite> Sprite::RoundedRect(int radius) {
    // Clamped before the lookup, so out-of-range radii share the entry of the nearest limit.
    radius = std::clamp(radius, 0, 4096);
    auto& cache = World::Current().Service<RoundedCache>().sprites;
    if (auto it = cache.find(radius); it != cache.end()) {
        return it->second;
    }
    // Corners beyond this many texture pixels are drawn from a scaled-down texture.
    constexpr int kMaxTextureRadius = 160;
    const int texRadius = std::min(radius, kMaxTextureRadius);
    // Radius 320 gives texRadius 160 and 0.5 pixels per unit, so a 160-pixel border still covers
    // 320 canvas units.
    const float ppu =
        radius > 0 ? static_cast<float>(texRadius) / static_cast<float>(radius) : 1.0f;
    // Two stretchable pixels between the corners; the outer pixel ring is the AA edge.
    const int side = 2 * texRadius + 2;
    auto texture = std::make_shared<Texture>(side, side);
    const float r = static_cast<float>(texRadius);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // The nearest point of the inner square whose corners are the arc centres; the
            // distance to it serves curved and straight edges alike.
            const float cx = std::clamp(px, r, static_cast<float>(side) - r);
            const float cy = std::clamp(py, r, static_cast<float>(side) - r);
            float coverage = 1.0f;
            if (texRadius > 0) {
                const float d = std::hypot(px - cx, py - cy);
                // With r = 10, a distance of 9.5 or less is opaque, 10 is half covered and 10.5 or
                // more is clear.
                coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            }
            texture->SetPixel(x, y, Color32{255, 255, 255, Color32::ToByte(coverage)});
        }
    }
    texture->Apply();
    const float border = r;
    auto sprite =
        std::make_shared<Sprite>("rounded" + std::to_string(radius), texture,
                                 Rect{0, 0, static_cast<float>(side), static_cast<float>(side)},
                                 SpriteBorder{border, border, border, border}, ppu);
    // Keyed by radius, not texRadius: 200 and 400 both have 160-pixel corners but need 0.8 and 0.4
    // pixels per unit.
    cache[radius] = sprite;
    return sprite;
}

}  // namespace engine::ui
