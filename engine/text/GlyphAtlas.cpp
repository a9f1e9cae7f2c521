/*
 * Packs rasterised glyphs into rows, called shelves, of one square texture. Get looks a glyph up
 * and, on a miss, rasterises it, asks Place for room and writes its pixels; Flush then passes the
 * batch on. When Place finds no room, Reset starts an empty texture and raises the generation,
 * which also ends the life of references returned by Get.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
constexpr int kPadding = 1;
}

GlyphAtlas::GlyphAtlas(int side) : m_side(side), m_texture(std::make_shared<Texture>(side, side)) {}

void GlyphAtlas::Reset() {
    m_glyphs.clear();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    // A new texture rather than a cleared one: holders of the old pointer keep the pixels their
    // quads refer to.
    m_texture = std::make_shared<Texture>(m_side, m_side);
    ++m_generation;
    m_dirty = true;
}

// Takes the next spot on the current shelf, or opens a shelf below when the row is full. After a
// 30x40 glyph at (0, 0) the next goes to x = 31, and the following shelf starts at y = 41 or
// lower.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width + kPadding > m_side || height + kPadding > m_side) {
        return false;
    }
    if (m_shelfX + width + kPadding > m_side) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height + kPadding > m_side) {
        return false;
    }
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += width + kPadding;
    m_shelfHeight = std::max(m_shelfHeight, height + kPadding);
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(platform::FontFace& font, std::uint32_t glyph, int size,
                                  int outline) {
    const Key key{glyph, size, outline};
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) {
        return it->second;
    }
    const platform::GlyphBitmap bitmap = font.Rasterize(glyph, size, outline);
    AtlasGlyph placed;
    placed.width = bitmap.width;
    placed.height = bitmap.height;
    placed.left = bitmap.left;
    placed.top = bitmap.top;
    if (bitmap.width > 0 && bitmap.height > 0) {
        int x = 0;
        int y = 0;
        if (!Place(bitmap.width, bitmap.height, x, y)) {
            Reset();
            if (!Place(bitmap.width, bitmap.height, x, y)) {
                placed.width = placed.height = 0;  // larger than the whole atlas: not drawn
                // Keeping the empty entry spares later calls from rasterising the glyph and
                // emptying the atlas again.
                return m_glyphs.emplace(key, placed).first->second;
            }
        }
        std::vector<std::uint8_t> rgba(bitmap.coverage.size() * 4, 255);
        for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
            rgba[i * 4 + 3] = bitmap.coverage[i];
        }
        m_texture->SetPixels(x, y, bitmap.width, bitmap.height, rgba);
        m_dirty = true;
        const float side = static_cast<float>(m_side);
        placed.u0 = static_cast<float>(x) / side;
        placed.u1 = static_cast<float>(x + bitmap.width) / side;
        // Texture rows run from the top while v = 0 is the bottom.
        placed.v1 = 1.0f - static_cast<float>(y) / side;
        placed.v0 = 1.0f - static_cast<float>(y + bitmap.height) / side;
    }
    return m_glyphs.emplace(key, placed).first->second;
}

void GlyphAtlas::Flush() {
    if (m_dirty) {
        m_texture->Apply();
        m_dirty = false;
    }
}

}  // namespace engine
