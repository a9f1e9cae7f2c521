/*
 * Guesses a source's kind from its paint: an SVG by the fills and strokes of its shapes, an image
 * by counting grey and dark pixels in an even sample.
 */
#include "tools/pictool/SourceKind.h"

#include <algorithm>
#include <cmath>

namespace pictool {

const char* SourceKindName(SourceKind kind) {
    switch (kind) {
        case SourceKind::FilledShapes:
            return "filled shapes";
        case SourceKind::LineArtSvg:
        case SourceKind::LineArtImage:
            return "line art";
        case SourceKind::ColourImage:
            return "colour image";
    }
    return "";
}

SourceKind KindOfSvg(const SvgDocument& doc, double inkLuminance) {
    bool lines = false;
    for (const Shape& s : doc.shapes) {
        if (s.filled) {
            const double luminance = 0.2126 * s.fill.r + 0.7152 * s.fill.g + 0.0722 * s.fill.b;
            const bool paper = std::min({s.fill.r, s.fill.g, s.fill.b}) >= 0.92;
            // One fill that is neither paper nor ink settles it. With an ink limit of 0.1, pure
            // red (luminance 0.2126) counts as a colour.
            if (!paper && luminance >= inkLuminance)
                return SourceKind::FilledShapes;
            lines = lines || !paper;
        }
        // Near-white strokes do not count as lines, since they would not show on paper.
        lines = lines || (s.stroked && std::min({s.stroke.r, s.stroke.g, s.stroke.b}) < 0.9);
    }
    return lines ? SourceKind::LineArtSvg : SourceKind::FilledShapes;
}

SourceKind KindOfImage(const RasterImage& image) {
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    // Limits the work on large images: 4,000,000 pixels give a step of 20 and 200,000 samples,
    // while fewer than 400,000 are all read.
    const std::size_t step = std::max<std::size_t>(1, n / 200000);
    std::size_t total = 0, grey = 0, dark = 0;
    for (std::size_t i = 0; i < n; i += step) {
        const std::uint8_t* p = &image.rgb[i * 3];
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        ++total;
        grey += hi - lo <= 40 ? 1 : 0;
        dark += image.Luma(i) < 0.5 ? 1 : 0;
    }
    // Of 200,000 samples, at least 194,000 must be grey and between 400 and 100,000 dark, so a
    // blank page or a mostly black image is not line art.
    const bool lineArt = grey >= total * 97 / 100 && dark >= total / 500 && dark <= total / 2;
    return lineArt ? SourceKind::LineArtImage : SourceKind::ColourImage;
}

}  // namespace pictool
