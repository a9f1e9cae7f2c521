#include "game/coloring/scene/DigitStrip.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/coloring/scene/PaintRoot.h"

namespace paint_digits {
namespace {

// Digits are first rasterised at this pixel size to find the size that fits the cells.
constexpr int kReferenceSize = 256;
// Pixels kept free inside each bearing for the anti-aliased fringe and filtering.
constexpr int kFringePixels = 1;
constexpr int kStripWidth = kCellPixels * kDigitCount;
constexpr int kChannels = 4;
constexpr int kAlphaChannel = 3;

using Bitmaps = std::array<platform::GlyphBitmap, kDigitCount>;

// Columns of a cell the digit's ink may take: inside its side bearings.
struct Span {
    int x0 = 0;
    int x1 = 0;  // one past the last column
    int width() const { return x1 - x0; }
};

Span InkSpan(int digit) {
    const engine::Vector2 bearing = PaintRoot::txtNumOffset[static_cast<std::size_t>(digit)];
    const auto cell = static_cast<float>(kCellPixels);
    return {static_cast<int>(std::ceil(bearing.x * cell)) + kFringePixels,
            static_cast<int>(std::floor((1.0f - bearing.y) * cell)) - kFringePixels};
}

std::array<std::uint32_t, kDigitCount> DigitGlyphs(platform::FontFace& font) {
    const std::vector<platform::ShapedGlyph> shaped = font.Shape("0123456789", kReferenceSize);
    if (shaped.size() != kDigitCount) {
        throw platform::FontError("the font shapes the digits 0 to 9 into " +
                                  std::to_string(shaped.size()) +
                                  " glyphs; number labels need one glyph per digit");
    }
    std::array<std::uint32_t, kDigitCount> glyphs{};
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        if (shaped[i].glyph == 0) {
            throw platform::FontError("the font has no glyph for the digit " + std::to_string(i) +
                                      "; number labels need a font with digits");
        }
        glyphs[i] = shaped[i].glyph;
    }
    return glyphs;
}

Bitmaps Rasterize(platform::FontFace& font, const std::array<std::uint32_t, kDigitCount>& glyphs,
                  int size) {
    Bitmaps out;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        out[i] = font.Rasterize(glyphs[i], size, 0);
        if (out[i].width <= 0 || out[i].height <= 0) {
            throw platform::FontError("the font's glyph for the digit " + std::to_string(i) +
                                      " has no ink");
        }
    }
    return out;
}

// Rows above the baseline of the tallest digit and below it of the lowest (top is upwards).
struct Extent {
    int top = INT_MIN;
    int bottom = INT_MAX;
    int height() const { return top - bottom; }
};

Extent VerticalExtent(const Bitmaps& bitmaps) {
    Extent e;
    for (const platform::GlyphBitmap& b : bitmaps) {
        e.top = std::max(e.top, b.top);
        e.bottom = std::min(e.bottom, b.top - b.height);
    }
    return e;
}

int MaxInkRows() {
    return static_cast<int>(std::floor(kInkHeight * static_cast<float>(kCellPixels)));
}

bool Fits(const Bitmaps& bitmaps) {
    for (int d = 0; d < kDigitCount; ++d) {
        if (bitmaps[static_cast<std::size_t>(d)].width > InkSpan(d).width()) {
            return false;
        }
    }
    return VerticalExtent(bitmaps).height() <= MaxInkRows();
}

// The digits at the largest pixel size at which every one fits its bearings and the ink height.
Bitmaps FittingDigits(platform::FontFace& font,
                      const std::array<std::uint32_t, kDigitCount>& glyphs) {
    const Bitmaps reference = Rasterize(font, glyphs, kReferenceSize);
    float scale =
        static_cast<float>(MaxInkRows()) / static_cast<float>(VerticalExtent(reference).height());
    for (int d = 0; d < kDigitCount; ++d) {
        scale =
            std::min(scale, static_cast<float>(InkSpan(d).width()) /
                                static_cast<float>(reference[static_cast<std::size_t>(d)].width));
    }
    // Hinting and rounding can make a glyph a pixel wider than the scaled reference.
    for (int size = static_cast<int>(std::floor(kReferenceSize * scale)); size > 0; --size) {
        Bitmaps digits = Rasterize(font, glyphs, size);
        if (Fits(digits)) {
            return digits;
        }
    }
    throw platform::FontError("the font's digits do not fit the label cells at any size");
}

std::vector<std::uint8_t> EmptyPixels(engine::Color32 ink) {
    // Transparent pixels carry the ink's colour so that filtering at the glyphs' edges does not
    // blend towards black.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kStripWidth) * kCellPixels * kChannels);
    for (std::size_t i = 0; i < rgba.size(); i += kChannels) {
        rgba[i] = ink.r;
        rgba[i + 1] = ink.g;
        rgba[i + 2] = ink.b;
        rgba[i + kAlphaChannel] = 0;
    }
    return rgba;
}

std::shared_ptr<engine::Texture> ToTexture(const std::vector<std::uint8_t>& rgba) {
    auto tex = std::make_shared<engine::Texture>(kStripWidth, kCellPixels);
    tex->SetPixels(0, 0, kStripWidth, kCellPixels, rgba);
    tex->SetWrapMode(engine::WrapMode::Repeat);
    tex->Apply();
    return tex;
}

}  // namespace

std::shared_ptr<engine::Texture> Make(platform::FontFace& font, engine::Color32 ink) {
    const std::array<std::uint32_t, kDigitCount> glyphs = DigitGlyphs(font);
    const Bitmaps bitmaps = FittingDigits(font, glyphs);
    const Extent extent = VerticalExtent(bitmaps);
    // One baseline for all digits, the digits' ink centred on the cell's height.
    const int baseline = (kCellPixels - extent.height()) / 2 + extent.top;

    std::vector<std::uint8_t> rgba = EmptyPixels(ink);
    for (int d = 0; d < kDigitCount; ++d) {
        const platform::GlyphBitmap& b = bitmaps[static_cast<std::size_t>(d)];
        const Span span = InkSpan(d);
        const int x0 = d * kCellPixels + span.x0 + (span.width() - b.width) / 2;
        const int y0 = baseline - b.top;
        for (int row = 0; row < b.height; ++row) {
            for (int col = 0; col < b.width; ++col) {
                const unsigned coverage =
                    b.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(b.width) +
                               static_cast<std::size_t>(col)];
                const std::size_t at = (static_cast<std::size_t>(y0 + row) * kStripWidth +
                                        static_cast<std::size_t>(x0 + col)) *
                                       kChannels;
                rgba[at + kAlphaChannel] = static_cast<std::uint8_t>(coverage * ink.a / 255u);
            }
        }
    }
    return ToTexture(rgba);
}

std::shared_ptr<engine::Texture> MakeBlank() {
    return ToTexture(EmptyPixels(engine::Color32{0, 0, 0, 0}));
}

}  // namespace paint_digits
