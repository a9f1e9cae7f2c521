/*
 * Reads and writes PNG in memory through libpng's png_image, with packed 8-bit RGBA on both sides.
 * Both directions clear the struct, set its version, put it under a guard and check the sides
 * before the pixel buffer is used. Failures leave as ImageError carrying libpng's own message, and
 * the guard frees the reader or writer state on the way out.
 */
#include <png.h>

#include <cstring>
#include <string>

#include "platform/image/ImageCodecs.h"

namespace platform {
namespace {

// Frees the reader's internal state on every path, including errors.
struct PngImageGuard {
    png_image& image;
    ~PngImageGuard() { png_image_free(&image); }
};

void CheckSide(int side, const char* what) {
    if (side <= 0 || side > kMaxImageSide) {
        throw ImageError("image " + std::string(what) + " " + std::to_string(side) +
                         " is outside 1.." + std::to_string(kMaxImageSide));
    }
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes) {
    // The size test comes first because png_sig_cmp reads 8 bytes.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

Image DecodePng(std::span<const std::uint8_t> bytes) {
    if (!LooksLikePng(bytes)) {
        throw ImageError("not a PNG file");
    }
    png_image image;
    // Zeroed before the guard exists, since png_image_free looks at the struct's internal pointer.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    PngImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        throw ImageError(std::string("bad PNG header: ") + image.message);
    }
    // Checked before the resize below, so a header claiming huge sides can't cause a huge
    // allocation.
    CheckSide(static_cast<int>(image.width), "width");
    CheckSide(static_cast<int>(image.height), "height");
    image.format = PNG_FORMAT_RGBA;

    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size follows from the format set above: four bytes a pixel, so 2x3 takes 24.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, top row first.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        throw ImageError(std::string("bad PNG data: ") + image.message);
    }
    return out;
}

std::vector<std::uint8_t> EncodePngImage(const Image& image) {
    CheckSide(image.width, "width");
    CheckSide(image.height, "height");
    const std::size_t expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // libpng gets only a pointer and trusts width and height, so a shorter buffer would be read
    // past its end.
    if (image.rgba.size() != expected) {
        throw ImageError("image of " + std::to_string(image.width) + "x" +
                         std::to_string(image.height) + " holds " +
                         std::to_string(image.rgba.size()) + " bytes, expected " +
                         std::to_string(expected));
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    PngImageGuard guard{png};

    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
        throw ImageError(std::string("PNG encoding failed: ") + png.message);
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        throw ImageError(std::string("PNG encoding failed: ") + png.message);
    }
    // The second call sets size to the bytes really written.
    out.resize(size);
    return out;
}

}  // namespace platform
