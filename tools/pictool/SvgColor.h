#pragma once
// SVG paint values: every colour form (#rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(),
// hsl(), hsla(), the CSS colour names), none, currentColor and url() references.

#include <optional>
#include <string>

namespace pictool {

struct Rgb {
    double r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Paint {
    enum class Kind { None, Color, CurrentColor, Url };
    Kind kind = Kind::None;
    Rgb color;
    double alpha = 1;  // from #rgba, rgba() and hsla()
    std::string url;   // the id inside url(#id)
};

// Parses a paint; nullopt when the text is not a paint SVG knows. A colour argument that is not
// a finite number (rgb(nan, 0, 0)) throws InputRefused.
std::optional<Paint> ParsePaint(const std::string& text);

// A colour alone (for stop-color and color); nullopt when it is not one.
std::optional<Paint> ParseColor(const std::string& text);

}  // namespace pictool
