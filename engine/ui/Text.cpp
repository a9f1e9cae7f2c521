/*
 * Measures and draws a string with the current TextSystem; the same Settings helper feeds both
 * measuring and layout, so the two agree on font size, spacing and markup. Populate lays the
 * string out, looks up each glyph in the atlas and emits a quad for it, with the outline pass
 * first. If the system is not ready or the string is empty, sizes are zero and no geometry is
 * added.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/text/TextSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

TextSettings Text::Settings(float width, float height) const {
    TextSettings s;
    s.fontSize = fontSize;
    s.color = color;
    s.width = width;
    s.height = height;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    return s;
}

float Text::preferredWidth() const {
    TextSystem& system = TextSystem::Current();
    if (!system.ready() || m_text.empty()) {
        return 0.0f;
    }
    return PreferredTextSize(m_text, Settings(0, 0), system.font(), system.breaker()).x;
}

float Text::preferredHeight() const {
    TextSystem& system = TextSystem::Current();
    if (!system.ready() || m_text.empty()) {
        return 0.0f;
    }
    // A width of 0 asks for unwrapped layout. With fitWidth the rect's width follows the text, so
    // it must not limit the text in turn.
    const float width = wrap && !fitWidth ? rectTransform().rect().width : 0.0f;
    return PreferredTextSize(m_text, Settings(width, 0), system.font(), system.breaker()).y;
}

void Text::FitToContent() {
    if (!fitWidth && !fitHeight) {
        return;
    }
    RectTransform& rt = rectTransform();
    if (fitWidth) {
        rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, std::ceil(preferredWidth()));
    }
    if (fitHeight) {
        rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, std::ceil(preferredHeight()));
    }
}

std::shared_ptr<Material> Text::DrawMaterial() {
    return TextSystem::Current().material();
}

void Text::Populate(UIGeometry& out) {
    TextSystem& system = TextSystem::Current();
    if (!system.ready() || m_text.empty()) {
        return;
    }
    const Rect r = rectTransform().rect();
    const float width = wrap && !fitWidth ? r.width : 0.0f;
    TextSettings settings = Settings(width, r.height);
    if (!wrap || fitWidth) {
        // Unwrapped text is still aligned inside the rect.
        settings.width = 0.0f;
    }
    const TextLayoutResult layout = LayoutText(m_text, settings, system.font(), system.breaker());
    // Alignment against the rect for unwrapped text, which the layout could not do.
    float shiftX = 0.0f;
    if (settings.width == 0.0f) {
        const int column = static_cast<int>(alignment) % 3;
        // In a rect 200 wide, a layout 120 wide shifts by 0, 40 or 80 for columns 0, 1 and 2. Text
        // wider than the rect gets a negative shift in columns 1 and 2, so centred text spills
        // over both sides equally.
        shiftX = column == 0 ? 0.0f : (r.width - layout.width) * (column == 1 ? 0.5f : 1.0f);
    }
    GlyphAtlas& atlas = system.atlas();
    const float top = r.y + r.height;
    const int outlinePixels = static_cast<int>(std::lround(outline));
    auto addQuads = [&](int outlinePx, bool useOutline) {
        for (const PlacedGlyph& glyph : layout.glyphs) {
            const AtlasGlyph& placed = atlas.Get(system.font(), glyph.glyph, glyph.size, outlinePx);
            // A glyph without pixels needs no quad; its spacing is already in the pen positions of
            // the glyphs after it.
            if (placed.width == 0 || placed.height == 0) {
                continue;
            }
            const float x0 = r.x + shiftX + glyph.pen.x + static_cast<float>(placed.left);
            // Pen y grows downward from the top of the rect while rect y grows upward, hence the
            // subtraction.
            const float y1 = top - glyph.pen.y + static_cast<float>(placed.top);
            Color c = glyph.color;
            if (useOutline) {
                // The outline fades with its glyph: an opaque outline around a glyph of alpha 0.5
                // is drawn at 0.5.
                c = {outlineColor.r, outlineColor.g, outlineColor.b,
                     outlineColor.a * glyph.color.a};
            }
            out.AddQuad({x0, y1 - static_cast<float>(placed.height)},
                        {x0 + static_cast<float>(placed.width), y1}, {placed.u0, placed.v0},
                        {placed.u1, placed.v1}, c);
        }
    };
    if (outlinePixels > 0) {
        // All outlines go in before any fill, so one glyph's outline cannot cover its neighbour's
        // face.
        addQuads(outlinePixels, true);
    }
    addQuads(0, false);
    atlas.Flush();
}

}  // namespace engine::ui
