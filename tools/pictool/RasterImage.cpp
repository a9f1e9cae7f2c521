/*
 * Loads PNG and JPEG files into opaque RGB pixels and changes their size. Loading picks a decoder
 * by the file's first bytes and blends transparency into white, so later stages see no alpha.
 * Resizing sends pure reductions through a two-pass box filter, whose source spans are worked out
 * once per axis, and other changes through bilinear sampling. FitLongSide computes target sizes
 * that keep the aspect.
 */
#include "tools/pictool/RasterImage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/image/ImageCodecs.h"

namespace pictool {
namespace {

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    // Stream-buffer iterators take the bytes raw; formatted reading would skip those that look
    // like whitespace.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One axis of a box filter: for each output pixel the source span it covers.
struct Span {
    int first, last;             // source pixels, inclusive
    double firstPart, lastPart;  // how much of the first and last pixel counts
};

// Splits `from` source pixels into `to` equal spans with fractional ends. For 5 to 2 the step is
// 2.5: the first span takes pixels 0 and 1 whole and half of 2, the second the other half of 2 and
// all of 3 and 4. It expects to <= from.
std::vector<Span> Spans(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        // The cap keeps rounding in the last span from reaching past the final source pixel.
        const double a = i * step, b = std::min<double>(from, (i + 1) * step);
        Span& s = spans[static_cast<std::size_t>(i)];
        s.first = static_cast<int>(a);
        s.last = std::max(s.first, static_cast<int>(std::ceil(b)) - 1);
        // A span within one pixel puts its whole length in firstPart, as the loops in Shrunk test
        // for the first pixel before the last.
        s.firstPart = s.first == s.last ? b - a : s.first + 1 - a;
        s.lastPart = s.first == s.last ? 0 : b - s.last;
    }
    return spans;
}

// Averages along x for every source row, then along y over those results. The float buffer between
// the passes avoids rounding to bytes twice. Each sum is divided by the weight actually added up,
// so uneven spans keep their brightness.
RasterImage Shrunk(const RasterImage& image, int width, int height) {
    const std::vector<Span> xs = Spans(image.width, width), ys = Spans(image.height, height);
    // Rows first into a float buffer, then columns.
    std::vector<float> rows(static_cast<std::size_t>(width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& s = xs[static_cast<std::size_t>(x)];
            float sum[3] = {0, 0, 0};
            double weight = 0;
            for (int k = s.first; k <= s.last; ++k) {
                const double w = k == s.first ? s.firstPart : k == s.last ? s.lastPart : 1.0;
                const std::uint8_t* p = &image.rgb[image.Index(k, y)];
                for (int c = 0; c < 3; ++c)
                    sum[c] += static_cast<float>(w * p[c]);
                weight += w;
            }
            float* out = &rows[(static_cast<std::size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = sum[c] / static_cast<float>(weight);
        }
    }
    RasterImage out(width, height);
    for (int y = 0; y < height; ++y) {
        const Span& s = ys[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            float sum[3] = {0, 0, 0};
            double weight = 0;
            for (int k = s.first; k <= s.last; ++k) {
                const double w = k == s.first ? s.firstPart : k == s.last ? s.lastPart : 1.0;
                const float* p = &rows[(static_cast<std::size_t>(k) * width + x) * 3];
                for (int c = 0; c < 3; ++c)
                    sum[c] += static_cast<float>(w) * p[c];
                weight += w;
            }
            std::uint8_t* o = &out.rgb[out.Index(x, y)];
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(
                    std::clamp(std::lround(sum[c] / static_cast<float>(weight)), 0L, 255L));
        }
    }
    return out;
}

// Maps output pixel centres to source pixel centres, hence the half-pixel shifts. Growing 2 pixels
// to 4 samples the source at 0, 0.25, 0.75 and 1, the outer two clamped from -0.25 and 1.25.
RasterImage Grown(const RasterImage& image, int width, int height) {
    RasterImage out(width, height);
    const double sx = static_cast<double>(image.width) / width,
                 sy = static_cast<double>(image.height) / height;
    for (int y = 0; y < height; ++y) {
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, image.height - 1.0);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, image.height - 1);
        const double ty = fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, image.width - 1.0);
            // On the last column x0 and x1 are the same pixel, so the blend never reads past the
            // row.
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, image.width - 1);
            const double tx = fx - x0;
            std::uint8_t* o = &out.rgb[out.Index(x, y)];
            for (int c = 0; c < 3; ++c) {
                const double top = image.rgb[image.Index(x0, y0) + c] * (1 - tx) +
                                   image.rgb[image.Index(x1, y0) + c] * tx;
                const double bottom = image.rgb[image.Index(x0, y1) + c] * (1 - tx) +
                                      image.rgb[image.Index(x1, y1) + c] * tx;
                o[c] = static_cast<std::uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
            }
        }
    }
    return out;
}

}  // namespace

bool IsRasterImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint8_t head[8] = {};
    in.read(reinterpret_cast<char*>(head), 8);
    // Only the bytes really read are tested, so a file shorter than eight bytes is not judged by
    // the zero padding.
    const std::span<const std::uint8_t> bytes(head, static_cast<std::size_t>(in.gcount()));
    return platform::LooksLikePng(bytes) || platform::LooksLikeJpeg(bytes);
}

RasterImage LoadRasterImage(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    platform::Image decoded;
    try {
        // Whatever does not look like a PNG goes to the JPEG decoder, and a decoder's error is
        // passed on with the path in front.
        decoded = platform::LooksLikePng(bytes) ? platform::DecodePng(bytes)
                                                : platform::DecodeJpeg(bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    RasterImage out(decoded.width, decoded.height);
    const std::size_t count = static_cast<std::size_t>(decoded.width) * decoded.height;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &decoded.rgba[i * 4];
        const int alpha = p[3];
        // Blends over white with rounding: black at alpha 128 becomes (0 + 255·127 + 127) / 255 =
        // 127, and alpha 0 gives 255 whatever colour is stored.
        for (int c = 0; c < 3; ++c)
            out.rgb[i * 3 + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>((p[c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    return out;
}

RasterImage Resized(const RasterImage& image, int width, int height) {
    if (width == image.width && height == image.height)
        return image;
    // Both sides must be no larger for the box filter; a size that grows on either axis takes the
    // bilinear path.
    if (width <= image.width && height <= image.height)
        return Shrunk(image, width, height);
    return Grown(image, width, height);
}

// A very thin image still gets one pixel: 4000 × 1 fitted to 1000 has a scale of 0.25, and the
// short side would round to 0. At least one side must be positive.
void FitLongSide(int width, int height, int longSide, int& outWidth, int& outHeight) {
    const double scale = static_cast<double>(longSide) / std::max(width, height);
    outWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    outHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
}

}  // namespace pictool
