#pragma once
// Rasterised glyphs packed into one RGBA texture (white, coverage in alpha) in shelves. When
// the texture is full it is emptied and its generation grows; text built against an older
// generation must be rebuilt.

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/Texture.h"
#include "platform/api/Font.h"

namespace engine {

struct AtlasGlyph {
    int width = 0;
    int height = 0;
    int left = 0;  // bitmap corner relative to the pen, pixels (top is upwards)
    int top = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 at the glyph's bottom edge
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int side = 2048);

    // The glyph's place, rasterising and packing it on first use.
    const AtlasGlyph& Get(platform::FontFace& font, std::uint32_t glyph, int size, int outline);
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    std::uint64_t generation() const { return m_generation; }
    // Sends new glyphs to the texture (once per batch, not once per glyph).
    void Flush();

private:
    using Key = std::tuple<std::uint32_t, int, int>;
    bool Place(int width, int height, int& x, int& y);
    void Reset();

    int m_side;
    std::shared_ptr<Texture> m_texture;
    std::map<Key, AtlasGlyph> m_glyphs;
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
    bool m_dirty = false;
    std::uint64_t m_generation = 0;
};

}  // namespace engine
