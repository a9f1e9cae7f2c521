#pragma once
// The save-file scrambler: a byte transform under a one-byte key and the two deployment
// constants scrambleX1 and scrambleX2. Scrambled text holds one character per byte
// (U+0000..U+00FF, stored in UTF-8 like any other text).

#include <cstdint>
#include <string>
#include <string_view>

class CChangeStr {
public:
    // Scrambles the UTF-8 bytes of the text.
    static std::string jja(std::string_view str, std::uint8_t k);
    // Unscrambles; the result is UTF-8 text whatever the input (ill-formed bytes become U+FFFD,
    // characters above U+00FF count as '?').
    static std::string jje(std::string_view str, std::uint8_t k);
    // ((c ^ X1) - k) ^ X2
    static std::uint8_t jiad(std::uint8_t c, std::uint8_t k);
    // ((c ^ X2) + k) ^ X1
    static std::uint8_t jied(std::uint8_t c, std::uint8_t k);
};
