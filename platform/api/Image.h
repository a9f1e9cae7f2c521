#pragma once
// Image codecs: PNG and JPEG decoding into 8-bit RGBA and PNG encoding. Images from outside
// (downloads, cached files) are validated here; anything malformed is an ImageError.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Largest width or height a decoder accepts; larger images are refused before any
// pixel memory is allocated.
inline constexpr int kMaxImageSide = 8192;

// Pixels in rows from the top, 4 bytes (R, G, B, A) per pixel, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width == 0 || height == 0; }
};

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ImageCodec {
public:
    virtual ~ImageCodec() = default;

    // Decodes a PNG or JPEG (told apart by their signatures). Throws ImageError on a
    // corrupt, truncated, unknown or oversized image.
    virtual Image Decode(std::span<const std::uint8_t> bytes) const = 0;

    // Encodes 8-bit RGBA as PNG. Throws ImageError when the image's size and data disagree.
    virtual std::vector<std::uint8_t> EncodePng(const Image& image) const = 0;
};

}  // namespace platform
