#pragma once
// The text font of a run: the system's CJK font and the line breaker that goes with it.

#include <memory>

#include "platform/text/FreeTypeFont.h"

namespace colorgame {

struct Fonts {
    std::unique_ptr<platform::FreeTypeFont> font;  // null when none was found
    platform::UnibreakLineBreaker breaker;
};

// Without a font the program still runs; it says so and texts are left out.
std::unique_ptr<Fonts> LoadFonts();

}  // namespace colorgame
