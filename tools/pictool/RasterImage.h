#pragma once
// A picture as pixels for the raster stages (line-art pages and photos): 8-bit RGB rows from
// the top. Read from PNG or JPEG, with any transparency laid over white paper.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictool/SvgColor.h"

namespace pictool {

struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, no padding

    RasterImage() = default;
    RasterImage(int w, int h)
        : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 255) {}

    std::size_t Index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               3;
    }
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgb[Index(x, y)];
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    }
    // Relative luminance of the stored (gamma-encoded) values, 0..1: good enough to tell ink.
    double Luma(std::size_t pixel) const {
        const std::uint8_t* p = &rgb[pixel * 3];
        return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
    }
};

// Whether the file starts like a PNG or a JPEG.
bool IsRasterImageFile(const std::string& path);

// Throws std::runtime_error for a file that cannot be read or decoded.
RasterImage LoadRasterImage(const std::string& path);

// The image at another size: the mean of the covered source pixels when shrinking, bilinear
// when growing.
RasterImage Resized(const RasterImage& image, int width, int height);

// width × height fitted to `longSide` on the long side, keeping the aspect.
void FitLongSide(int width, int height, int longSide, int& outWidth, int& outHeight);

}  // namespace pictool
