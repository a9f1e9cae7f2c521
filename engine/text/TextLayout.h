#pragma once
// Lays rich text out in a box: shaping per style run, line breaking by the Unicode rules
// (the platform's LineBreaker) plus "\n", per-line heights from the largest size on the line,
// line spacing and alignment. Units are pixels; the box's origin is its top-left corner and y
// runs downwards.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "platform/api/Font.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    int fontSize = 32;
    Color color = Color::White();
    float width = 0.0f;   // 0: no wrapping, the text is as wide as its longest line
    float height = 0.0f;  // 0: as tall as the text
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool richText = true;
};

struct PlacedGlyph {
    std::uint32_t glyph = 0;
    int size = 0;
    Vector2 pen;  // on the baseline
    Color color;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // all lines
    int lineCount = 0;
};

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings,
                            platform::FontFace& font, platform::LineBreaker& breaker);

// The size the text wants: its unwrapped width, and its height when wrapped at `width`
// (unwrapped when width is 0).
Vector2 PreferredTextSize(std::string_view text, const TextSettings& settings,
                          platform::FontFace& font, platform::LineBreaker& breaker);

}  // namespace engine
