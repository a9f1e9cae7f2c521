/*
 * Builds a mesh of glyph quads from laid-out text. Each setter stores its value and calls Rebuild,
 * which lays the text out, fetches each glyph from the shared atlas, converts y-down box pixels to
 * y-up world units and refills the mesh. The atlas generation recorded at the end lets LateUpdate
 * notice that the atlas has since been emptied, perhaps by another text, and build again.
 */
#include "engine/text/TextRenderer.h"

#include <cmath>
#include <vector>

namespace engine {

TextRenderer::TextRenderer() {
    mesh = std::make_shared<Mesh>();
}

void TextRenderer::SetText(std::string text) {
    m_text = std::move(text);
    Rebuild();
}

void TextRenderer::SetSettings(const TextSettings& settings) {
    m_settings = settings;
    Rebuild();
}

void TextRenderer::SetOutline(float pixels, Color color) {
    m_outline = pixels;
    m_outlineColor = color;
    Rebuild();
}

void TextRenderer::SetPixelsPerUnit(float pixelsPerUnit) {
    // Zero, negative or NaN falls back to 1, as Rebuild divides by this value.
    m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    Rebuild();
}

void TextRenderer::SetPivot(Vector2 pivot) {
    m_pivot = pivot;
    Rebuild();
}

void TextRenderer::LateUpdate() {
    TextSystem& system = TextSystem::Current();
    // The recorded generation starts at the largest value, so text set before the system was ready
    // gets its first build here.
    if (system.ready() && m_atlasGeneration != system.atlas().generation()) {
        Rebuild();
    }
}

void TextRenderer::Rebuild() {
    TextSystem& system = TextSystem::Current();
    if (!system.ready()) {
        return;
    }
    m_layout = LayoutText(m_text, m_settings, system.font(), system.breaker());
    GlyphAtlas& atlas = system.atlas();

    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    const float boxWidth = m_settings.width > 0.0f ? m_settings.width : m_layout.width;
    const float boxHeight = m_settings.height > 0.0f ? m_settings.height : m_layout.height;
    const float originX = -m_pivot.x * boxWidth;
    // With pivot (0.5, 0.5) and a 200x100 box the top-left corner is at (-100, 50); a pen 30 below
    // the top lands at y = 20.
    const float originY = (1.0f - m_pivot.y) * boxHeight;  // box top, in y-up pixels
    const float unit = 1.0f / m_pixelsPerUnit;
    // Rounded to whole pixels: 0.4 becomes 0 and skips the outline pass.
    const int outline = static_cast<int>(std::lround(m_outline));

    auto addQuads = [&](int outlinePixels, bool useOutlineColor) {
        for (const PlacedGlyph& glyph : m_layout.glyphs) {
            // Valid only until the next Get, which may empty the atlas, so it is not kept beyond
            // this glyph.
            const AtlasGlyph& placed =
                atlas.Get(system.font(), glyph.glyph, glyph.size, outlinePixels);
            if (placed.width == 0 || placed.height == 0) {
                continue;
            }
            const float x0 = originX + glyph.pen.x + static_cast<float>(placed.left);
            const float yTop = originY - glyph.pen.y + static_cast<float>(placed.top);
            const float x1 = x0 + static_cast<float>(placed.width);
            const float y0 = yTop - static_cast<float>(placed.height);
            Color color = glyph.color;
            if (useOutlineColor) {
                // Multiplying the alphas makes the outline fade with its glyph: 0.5 and 0.5 give
                // 0.25.
                color = {m_outlineColor.r, m_outlineColor.g, m_outlineColor.b,
                         m_outlineColor.a * glyph.color.a};
            }
            const auto base = static_cast<std::uint32_t>(positions.size());
            positions.insert(positions.end(), {{x0 * unit, y0 * unit, 0},
                                               {x1 * unit, y0 * unit, 0},
                                               {x0 * unit, yTop * unit, 0},
                                               {x1 * unit, yTop * unit, 0}});
            colors.insert(colors.end(), 4, color);
            uvs.insert(uvs.end(), {{placed.u0, placed.v0},
                                   {placed.u1, placed.v0},
                                   {placed.u0, placed.v1},
                                   {placed.u1, placed.v1}});
            // Two triangles, both clockwise with y up, over corners ordered bottom left, bottom
            // right, top left, top right.
            indices.insert(indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
        }
    };
    // A glyph added midway may empty a full atlas, leaving earlier quads pointing at the old
    // texture: then build once more against the emptied one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before the first Get, so that emptying in either the outline or the fill pass shows
        // up in the comparison below.
        const std::uint64_t generation = atlas.generation();
        positions.clear();
        colors.clear();
        uvs.clear();
        indices.clear();
        if (outline > 0) {
            addQuads(outline, true);
        }
        addQuads(0, false);
        if (atlas.generation() == generation) {
            break;
        }
    }
    m_atlasGeneration = atlas.generation();
    // Flushed after both passes, so outline and fill glyphs go out as one batch.
    atlas.Flush();

    mesh->Clear();
    mesh->SetVertices(positions);
    mesh->SetColors(colors);
    mesh->SetUVs(0, uvs);
    mesh->SetTriangles(indices);
    SetSharedMaterial(system.material());
}

}  // namespace engine
