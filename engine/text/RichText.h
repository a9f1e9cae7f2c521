#pragma once
// The rich-text tags the game writes: <color=#RRGGBB>, <color=#RRGGBBAA> and <size=N>, closed
// by </color> and </size>, nested. Anything else that looks like a tag (unknown names, bad
// values, closings with nothing open) stays in the text as written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    int size = 0;
};

// Splits into runs of one colour and size; adjacent runs always differ in style.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize);

// "#RRGGBB" or "#RRGGBBAA" (either case); false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine
