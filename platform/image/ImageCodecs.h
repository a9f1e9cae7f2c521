#pragma once
// The image codecs behind platform::ImageCodec: PNG through libpng's simplified API and
// JPEG through libjpeg-turbo, both decoding straight into 8-bit RGBA.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/api/Image.h"

namespace platform {

Image DecodePng(std::span<const std::uint8_t> bytes);
Image DecodeJpeg(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodePngImage(const Image& image);

bool LooksLikePng(std::span<const std::uint8_t> bytes);
bool LooksLikeJpeg(std::span<const std::uint8_t> bytes);

class StdImageCodec final : public ImageCodec {
public:
    Image Decode(std::span<const std::uint8_t> bytes) const override;
    std::vector<std::uint8_t> EncodePng(const Image& image) const override;
};

}  // namespace platform
