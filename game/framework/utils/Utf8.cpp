/*
 * Checks UTF-8 and converts it to and from Latin-1. Sanitize and ToLatin1 walk the text with
 * Sequence, which either measures and decodes one character or says how many bytes to replace as a
 * unit. FromLatin1 needs no checking, as any byte is a valid Latin-1 character, and encodes
 * through Append.
 */
#include "game/framework/utils/Utf8.h"

#include <cstdint>

namespace {

// U+FFFD, the replacement character, encoded as UTF-8.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `pos` (1..4), or 0 with `bad` set to the number of
// bytes of its longest valid prefix to replace (at least 1).
std::size_t Sequence(std::string_view s, std::size_t pos, std::size_t& bad, char32_t& cp) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    std::uint8_t b0 = byte(pos);
    bad = 1;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII. Bytes 80 to BF
    // cannot start a character, and those above F4 would pass U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        // The narrower range for the second byte keeps out overlong forms after E0 and the
        // surrogates D800 to DFFF after ED.
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        // After F0 the lower limit again bars overlong forms; after F4 the upper limit stops at
        // U+10FFFF.
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (pos + k >= s.size()) {
            bad = k;
            return 0;
        }
        std::uint8_t b = byte(pos + k);
        std::uint8_t lo = k == 1 ? low : 0x80;
        std::uint8_t hi = k == 1 ? high : 0xBF;
        // The offending byte is not counted in bad, so it is read again as a possible start: E2 82
        // 41 becomes one replacement followed by "A".
        if (b < lo || b > hi) {
            bad = k;
            return 0;
        }
        // Each further byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC in hexadecimal, the
        // euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    return length;
}

// Encodes one code point in the shortest form, for example E9 as C3 A9. It does not check for
// surrogates or an upper limit, so the caller must pass a valid code point.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

namespace utf8 {

std::string Sanitize(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t bad = 1;
        char32_t cp = 0;
        std::size_t length = Sequence(bytes, pos, bad, cp);
        if (length > 0) {
            out.append(bytes.substr(pos, length));
            pos += length;
        } else {
            out += kReplacement;
            // bad is at least 1, so the loop moves forward even on a stray byte.
            pos += bad;
        }
    }
    return out;
}

std::string FromLatin1(std::string_view bytes) {
    std::string out;
    // Code points up to FF take at most two bytes in UTF-8, so the text never outgrows this.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Where char is signed, bytes from 80 up are negative; without the cast they would turn
        // into huge code points.
        Append(out, static_cast<std::uint8_t>(c));
    }
    return out;
}

std::string ToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t bad = 1;
        char32_t cp = 0;
        std::size_t length = Sequence(text, pos, bad, cp);
        if (length == 0) {
            out.push_back('?');
            pos += bad;
            continue;
        }
        // One character gives one "?", however many bytes it had: the three-byte euro sign leaves
        // a single mark.
        out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
        pos += length;
    }
    return out;
}

}  // namespace utf8
