/*
 * Turns the text of an SVG colour or paint into a Paint with channels and alpha from 0 to 1.
 * ParsePaint deals with "none" and url(...) and leaves the rest to ParseColor, which tries
 * currentColor, hex, rgb, hsl, "transparent" and the named colours in turn. An empty optional
 * means the text was not understood, which differs from a Paint that paints nothing.
 */
#include "tools/pictool/SvgColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace pictool {
namespace {

// Read as pairs of words, a name and then its hex value. A missing word would shift all later
// pairs, and a literal without its closing space would run into the next. Names must be lower
// case, as ParseColor lowers its text before the lookup.
const char* const kNamedColors =
    "aliceblue f0f8ff antiquewhite faebd7 aqua 00ffff aquamarine 7fffd4 azure f0ffff beige f5f5dc "
    "bisque ffe4c4 black 000000 blanchedalmond ffebcd blue 0000ff blueviolet 8a2be2 brown a52a2a "
    "burlywood deb887 cadetblue 5f9ea0 chartreuse 7fff00 chocolate d2691e coral ff7f50 "
    "cornflowerblue 6495ed cornsilk fff8dc crimson dc143c cyan 00ffff darkblue 00008b darkcyan "
    "008b8b "
    "darkgoldenrod b8860b darkgray a9a9a9 darkgreen 006400 darkgrey a9a9a9 darkkhaki bdb76b "
    "darkmagenta 8b008b darkolivegreen 556b2f darkorange ff8c00 darkorchid 9932cc darkred 8b0000 "
    "darksalmon e9967a darkseagreen 8fbc8f darkslateblue 483d8b darkslategray 2f4f4f "
    "darkslategrey 2f4f4f darkturquoise 00ced1 darkviolet 9400d3 deeppink ff1493 deepskyblue "
    "00bfff "
    "dimgray 696969 dimgrey 696969 dodgerblue 1e90ff firebrick b22222 floralwhite fffaf0 "
    "forestgreen 228b22 fuchsia ff00ff gainsboro dcdcdc ghostwhite f8f8ff gold ffd700 "
    "goldenrod daa520 gray 808080 grey 808080 green 008000 greenyellow adff2f honeydew f0fff0 "
    "hotpink ff69b4 indianred cd5c5c indigo 4b0082 ivory fffff0 khaki f0e68c lavender e6e6fa "
    "lavenderblush fff0f5 lawngreen 7cfc00 lemonchiffon fffacd lightblue add8e6 lightcoral f08080 "
    "lightcyan e0ffff lightgoldenrodyellow fafad2 lightgray d3d3d3 lightgreen 90ee90 lightgrey "
    "d3d3d3 "
    "lightpink ffb6c1 lightsalmon ffa07a lightseagreen 20b2aa lightskyblue 87cefa "
    "lightslategray 778899 lightslategrey 778899 lightsteelblue b0c4de lightyellow ffffe0 lime "
    "00ff00 "
    "limegreen 32cd32 linen faf0e6 magenta ff00ff maroon 800000 mediumaquamarine 66cdaa "
    "mediumblue 0000cd mediumorchid ba55d3 mediumpurple 9370db mediumseagreen 3cb371 "
    "mediumslateblue 7b68ee mediumspringgreen 00fa9a mediumturquoise 48d1cc mediumvioletred c71585 "
    "midnightblue 191970 mintcream f5fffa mistyrose ffe4e1 moccasin ffe4b5 navajowhite ffdead "
    "navy 000080 oldlace fdf5e6 olive 808000 olivedrab 6b8e23 orange ffa500 orangered ff4500 "
    "orchid da70d6 palegoldenrod eee8aa palegreen 98fb98 paleturquoise afeeee palevioletred db7093 "
    "papayawhip ffefd5 peachpuff ffdab9 peru cd853f pink ffc0cb plum dda0dd powderblue b0e0e6 "
    "purple 800080 rebeccapurple 663399 red ff0000 rosybrown bc8f8f royalblue 4169e1 "
    "saddlebrown 8b4513 salmon fa8072 sandybrown f4a460 seagreen 2e8b57 seashell fff5ee "
    "sienna a0522d silver c0c0c0 skyblue 87ceeb slateblue 6a5acd slategray 708090 slategrey 708090 "
    "snow fffafa springgreen 00ff7f steelblue 4682b4 tan d2b48c teal 008080 thistle d8bfd8 "
    "tomato ff6347 turquoise 40e0d0 violet ee82ee wheat f5deb3 white ffffff whitesmoke f5f5f5 "
    "yellow ffff00 yellowgreen 9acd32";

// Parsed once, at the first call, and only read afterwards; the language makes that first
// initialisation thread-safe.
const std::map<std::string, unsigned>& Names() {
    static const std::map<std::string, unsigned> names = [] {
        std::map<std::string, unsigned> m;
        std::istringstream in(kNamedColors);
        std::string name, hex;
        while (in >> name >> hex) {
            m[name] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        }
        return m;
    }();
    return names;
}

// Text of blanks alone gives an empty string. The casts are needed because std::isspace is
// undefined for negative char values.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Splits 0xRRGGBB into channels: 0xff7f50 gives 1, 127/255 (about 0.498) and 80/255 (about 0.314).
Paint FromRgb8(unsigned rgb, double alpha = 1) {
    Paint p;
    p.kind = Paint::Kind::Color;
    p.color = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
    p.alpha = alpha;
    return p;
}

// The comma or space separated arguments of name(...); each keeps a trailing '%'.
std::optional<std::vector<std::string>> Arguments(const std::string& s, const std::string& name) {
    // The parenthesis is part of the prefix, so "rgb" does not match "rgba(...)". back() is
    // reached only after the prefix matched, hence never on an empty string.
    if (s.rfind(name + "(", 0) != 0 || s.back() != ')') {
        return std::nullopt;
    }
    // Cuts off the name and both parentheses: "rgb(1,2,3)" has 10 characters, so 5 are taken from
    // index 4, "1,2,3".
    std::string inner = s.substr(name.size() + 1, s.size() - name.size() - 2);
    std::replace(inner.begin(), inner.end(), ',', ' ');
    // The slash before an alpha separates too: "rgb(255 0 0 / 50%)" yields four arguments.
    std::replace(inner.begin(), inner.end(), '/', ' ');
    std::istringstream in(inner);
    std::vector<std::string> args;
    std::string a;
    while (in >> a) {
        args.push_back(a);
    }
    return args;
}

// `percentOf` is what 100% stands for: "50%" gives 127.5 for 255 and 0.5 for 1. Plain numbers are
// returned as written, a "deg" ending is dropped, and other units such as "turn" are refused.
std::optional<double> Number(const std::string& a, double percentOf) {
    char* end = nullptr;
    const double v = std::strtod(a.c_str(), &end);
    if (end == a.c_str()) {
        return std::nullopt;
    }
    if (*end == '%') {
        return v / 100 * percentOf;
    }
    if (*end != 0 && std::string(end) != "deg") {
        return std::nullopt;
    }
    return v;
}

// One channel of an HSL colour, with `h` in turns. Subtracting the floor wraps it into one turn,
// so -1/3 becomes 2/3. The value climbs from m1 to m2 over the first sixth, stays at m2 up to one
// half, falls back by two thirds and then rests at m1.
double Hue(double m1, double m2, double h) {
    h -= std::floor(h);
    if (h * 6 < 1)
        return m1 + (m2 - m1) * h * 6;
    if (h * 2 < 1)
        return m2;
    if (h * 3 < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}

}  // namespace

std::optional<Paint> ParseColor(const std::string& raw) {
    const std::string s = Lower(Trim(raw));
    if (s.empty()) {
        return std::nullopt;
    }
    // Only the kind is set here; the actual colour depends on the element, which this function
    // does not know.
    if (s == "currentcolor") {
        Paint p;
        p.kind = Paint::Kind::CurrentColor;
        return p;
    }
    if (s[0] == '#') {
        const std::string hex = s.substr(1);
        if (!std::all_of(hex.begin(), hex.end(),
                         [](unsigned char c) { return std::isxdigit(c); })) {
            return std::nullopt;
        }
        // std::stoul throws on empty text, so a lone "#" becomes 0 here and is then refused by its
        // length.
        const unsigned v = hex.empty() ? 0 : static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        switch (hex.size()) {
            case 3:
                // Multiplying a digit by 0x11 doubles it, and the further zeros move it to its
                // channel: #f80 becomes 0xff8800.
                return FromRgb8(((v >> 8) & 0xF) * 0x110000 + ((v >> 4) & 0xF) * 0x1100 +
                                (v & 0xF) * 0x11);
            case 4:
                // The fourth digit is the alpha, doubled the same way: 8 becomes 0x88, or 136/255.
                return FromRgb8(((v >> 12) & 0xF) * 0x110000 + ((v >> 8) & 0xF) * 0x1100 +
                                    ((v >> 4) & 0xF) * 0x11,
                                (v & 0xF) * 0x11 / 255.0);
            case 6:
                return FromRgb8(v);
            case 8:
                return FromRgb8(v >> 8, (v & 0xFF) / 255.0);
            default:
                return std::nullopt;
        }
    }
    for (const char* fn : {"rgb", "rgba"}) {
        if (auto args = Arguments(s, fn)) {
            if (args->size() < 3 || args->size() > 4)
                return std::nullopt;
            // Percentages are taken of 255, so both notations are on one scale before the division
            // below.
            auto r = Number((*args)[0], 255), g = Number((*args)[1], 255),
                 b = Number((*args)[2], 255);
            auto a = args->size() == 4 ? Number((*args)[3], 1) : std::optional<double>(1);
            if (!r || !g || !b || !a)
                return std::nullopt;
            Paint p;
            p.kind = Paint::Kind::Color;
            // Out-of-range channels are clamped, not refused: rgb(300, -5, 0) is pure red.
            p.color = {std::clamp(*r / 255, 0.0, 1.0), std::clamp(*g / 255, 0.0, 1.0),
                       std::clamp(*b / 255, 0.0, 1.0)};
            p.alpha = std::clamp(*a, 0.0, 1.0);
            return p;
        }
    }
    for (const char* fn : {"hsl", "hsla"}) {
        if (auto args = Arguments(s, fn)) {
            if (args->size() < 3 || args->size() > 4)
                return std::nullopt;
            auto h = Number((*args)[0], 360), sat = Number((*args)[1], 1),
                 l = Number((*args)[2], 1);
            auto a = args->size() == 4 ? Number((*args)[3], 1) : std::optional<double>(1);
            if (!h || !sat || !l || !a)
                return std::nullopt;
            const double L = std::clamp(*l, 0.0, 1.0), S = std::clamp(*sat, 0.0, 1.0);
            // m2 is the highest channel value and m1 the lowest. For hsl(120, 100%, 50%) they are
            // 1 and 0, and the hues 2/3, 1/3 and 0 give red 0, green 1 and blue 0.
            const double m2 = L <= 0.5 ? L * (S + 1) : L + S - L * S, m1 = L * 2 - m2;
            Paint p;
            p.kind = Paint::Kind::Color;
            p.color = {Hue(m1, m2, *h / 360 + 1.0 / 3), Hue(m1, m2, *h / 360),
                       Hue(m1, m2, *h / 360 - 1.0 / 3)};
            p.alpha = std::clamp(*a, 0.0, 1.0);
            return p;
        }
    }
    if (s == "transparent") {
        // A colour with alpha 0, not the "none" paint.
        return FromRgb8(0, 0);
    }
    const auto& names = Names();
    if (auto it = names.find(s); it != names.end()) {
        return FromRgb8(it->second);
    }
    return std::nullopt;
}

std::optional<Paint> ParsePaint(const std::string& raw) {
    // Only trimmed, not lowered, because the id inside url(...) is case-sensitive.
    const std::string s = Trim(raw);
    if (Lower(s) == "none") {
        return Paint{};
    }
    if (s.rfind("url(", 0) == 0) {
        const std::size_t close = s.find(')');
        if (close == std::string::npos) {
            return std::nullopt;
        }
        std::string id = Trim(s.substr(4, close - 4));
        if (!id.empty() && (id.front() == '"' || id.front() == '\'')) {
            // Takes off the quotes at both ends, so '#g' in quotes and a bare #g both end up as
            // the id g.
            id = id.substr(1, id.size() - 2);
        }
        Paint p;
        p.kind = Paint::Kind::Url;
        p.url = !id.empty() && id[0] == '#' ? id.substr(1) : id;
        // A fallback colour may follow: url(#g) red.
        if (auto fallback = ParseColor(s.substr(close + 1))) {
            p.color = fallback->color;
        }
        return p;
    }
    return ParseColor(s);
}

}  // namespace pictool
