/*
 * Turns tagged text into runs of one colour and size in a single pass from left to right. Opening
 * tags push onto a colour or a size stack, closing tags pop it, and the text between is appended
 * in the style on top of both. Whatever is not a valid tag goes through the same append, so it
 * merges with the text around it.
 */
#include "engine/text/RichText.h"

#include <charconv>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Largest <size=N> taken; larger values would only make glyphs the atlas cannot hold.
constexpr int kMaxTagSize = 512;

struct Style {
    Color color;
    int size;
};

}  // namespace

bool ParseHexColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha stays 255 for the seven-character form: "#FF8000" gives 255, 128, 0, 255.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize) {
    std::vector<TextRun> runs;
    // The base values stay at the bottom, since a closing tag needs more than one entry to pop, so
    // back() always has a value. The stacks are separate, so colour and size tags may overlap
    // without nesting.
    std::vector<Color> colors{baseColor};
    std::vector<int> sizes{baseSize};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        if (!runs.empty() && runs.back().color == colors.back() &&
            runs.back().size == sizes.back()) {
            runs.back().text.append(piece);
        } else {
            runs.push_back({std::string(piece), colors.back(), sizes.back()});
        }
    };

    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        if (open == std::string_view::npos) {
            append(text.substr(at));
            break;
        }
        append(text.substr(at, open - at));
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos) {
            // With no '>' left, no later '<' can form a tag either, so the rest is text.
            append(text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        bool taken = false;
        if (tag.starts_with("color=")) {
            Color color;
            if (ParseHexColor(tag.substr(6), color)) {
                colors.push_back(color);
                taken = true;
            }
        } else if (tag.starts_with("size=")) {
            const std::string_view value = tag.substr(5);
            int size = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
            // The whole value must be a number from 1 to 512: "24px" is refused because parsing
            // stops at the p.
            if (error == std::errc() && end == value.data() + value.size() && size > 0 &&
                size <= kMaxTagSize) {
                sizes.push_back(size);
                taken = true;
            }
        } else if (tag == "/color" && colors.size() > 1) {
            colors.pop_back();
            taken = true;
        } else if (tag == "/size" && sizes.size() > 1) {
            sizes.pop_back();
            taken = true;
        }
        if (taken) {
            at = close + 1;
        } else {
            // Not a tag we know: the '<' is text; keep scanning after it.
            append(text.substr(open, 1));
            // Resuming right after the '<' finds a real tag inside the rejected stretch:
            // "a<b<size=20>c" first yields the unknown "b<size=20", then the valid "size=20".
            at = open + 1;
        }
    }
    return runs;
}

}  // namespace engine
