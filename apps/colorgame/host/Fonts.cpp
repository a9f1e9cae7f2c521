/*
 * Loads the system font; a FontError is printed and leaves font null, while the returned Fonts
 * itself always exists.
 */
#include "apps/colorgame/host/Fonts.h"

#include <cstdio>

namespace colorgame {

std::unique_ptr<Fonts> LoadFonts() {
    auto fonts = std::make_unique<Fonts>();
    try {
        fonts->font = std::make_unique<platform::FreeTypeFont>(platform::FindFontFile());
    } catch (const platform::FontError& error) {
        std::fprintf(stderr, "colorgame: no text: %s\n", error.what());
    }
    return fonts;
}

}  // namespace colorgame
