#pragma once
// Small pieces every mode of the program needs: the text font and writing a read-back screen
// to a PNG file.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/Image.h"
#include "platform/image/ImageCodecs.h"
#include "platform/text/FreeTypeFont.h"

namespace appshared {

struct Fonts {
    std::unique_ptr<platform::FreeTypeFont> font;
    platform::UnibreakLineBreaker breaker;
};

// Without a font the program still runs; texts are left out.
inline std::unique_ptr<Fonts> LoadFonts() {
    auto fonts = std::make_unique<Fonts>();
    try {
        fonts->font = std::make_unique<platform::FreeTypeFont>(platform::FindFontFile());
    } catch (const platform::FontError& error) {
        std::fprintf(stderr, "colorgame: no text: %s\n", error.what());
    }
    return fonts;
}

inline bool WritePng(const platform::Image& image, const std::string& path) {
    const std::vector<std::uint8_t> png = platform::StdImageCodec().EncodePng(image);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

// A screen is opaque: blending leaves partial alpha in the target that is no part of it.
inline bool WriteOpaquePng(platform::Image image, const std::string& path) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return WritePng(image, path);
}

}  // namespace appshared
