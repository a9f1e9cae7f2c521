// Fuzzes the image codecs: PNG and JPEG decoding as the game's texture and avatar loads use it
// (the codec picks the format by signature), and a decoded image written back as PNG.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/ImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::StdImageCodec codec;
    try {
        const platform::Image image = codec.Decode(std::span<const std::uint8_t>(data, size));
        // Writing back is slow for big pictures and adds nothing the small ones do not reach.
        if (image.rgba.size() <= 64 * 64 * 4) {
            codec.EncodePng(image);
        }
    } catch (const platform::ImageError&) {
    }
    return 0;
}
