#pragma once
// Text shaping and glyph rasterising for one font file, and Unicode line-break opportunities.
// The engine lays text out and packs glyphs into an atlas on top of these.

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace platform {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FontMetrics {
    float ascender = 0.0f;    // pixels above the baseline
    float descender = 0.0f;   // pixels below the baseline (positive)
    float lineHeight = 0.0f;  // baseline to baseline
};

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;  // byte offset of the glyph's first character in the text
    float advance = 0.0f;       // pixels
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// Coverage of one glyph, rows from the top; (left, top) place its top-left corner relative to
// the pen position on the baseline (top is upwards).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual FontMetrics Metrics(int pixelSize) = 0;
    // Left-to-right shaping of UTF-8 text; invalid bytes come back as missing-glyph glyphs.
    virtual std::vector<ShapedGlyph> Shape(std::string_view utf8, int pixelSize) = 0;
    // outlinePixels > 0 gives the glyph grown by a stroke of that radius (for outlines).
    virtual GlyphBitmap Rasterize(std::uint32_t glyph, int pixelSize, int outlinePixels) = 0;
};

enum class LineBreak : std::uint8_t {
    Mandatory,  // a line must end after this byte
    Allowed,    // a line may end after this byte
    None,       // no break after this byte
    InsideChar  // this byte is not the last of its character
};

class LineBreaker {
public:
    virtual ~LineBreaker() = default;
    // One entry per byte of the UTF-8 text, by the Unicode line-breaking rules.
    virtual std::vector<LineBreak> Breaks(std::string_view utf8, const char* language) = 0;
};

}  // namespace platform
