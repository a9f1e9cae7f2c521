/*
 * Encodes images as PNG and writes them to files, with an opaque variant that fills the alpha
 * first.
 */
#include "apps/colorgame/host/Png.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/image/ImageCodecs.h"

namespace colorgame {

bool WritePng(const platform::Image& image, const std::string& path) {
    const std::vector<std::uint8_t> png = platform::StdImageCodec().EncodePng(image);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A path that cannot be opened also gives false.
    return static_cast<bool>(out);
}

bool WriteOpaquePng(platform::Image image, const std::string& path) {
    constexpr std::size_t kAlpha = 3;
    // Alpha is every fourth byte: 3, 7, 11 and so on.
    for (std::size_t i = kAlpha; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return WritePng(image, path);
}

}  // namespace colorgame
