#pragma once
// IEEE 754 binary16 ("half") conversion. The scalar forms are exact for every value
// (subnormals, infinities and NaN included) and portable; the bulk form uses the CPU's F16C
// instructions when the compiler can target them and the CPU has them.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace halffloat {

// Exact binary16 -> binary32. Subnormal halfs become normal floats; NaNs stay NaN (quiet).
constexpr float ToFloat(std::uint16_t h) {
    const std::uint32_t sign = static_cast<std::uint32_t>(h & 0x8000u) << 16;
    const std::uint32_t exponent = (h >> 10) & 0x1Fu;
    std::uint32_t mantissa = h & 0x3FFu;
    if (exponent == 0x1Fu) {  // infinity, or NaN made quiet as the F16C instructions do
        return std::bit_cast<float>(sign | 0x7F800000u | (mantissa << 13) |
                                    (mantissa ? 0x400000u : 0u));
    }
    if (exponent != 0) {
        return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
    }
    if (mantissa == 0) {
        return std::bit_cast<float>(sign);
    }
    // Subnormal: shift the leading one into the implicit bit.
    std::uint32_t e = 113;
    while ((mantissa & 0x400u) == 0) {
        mantissa <<= 1;
        --e;
    }
    return std::bit_cast<float>(sign | (e << 23) | ((mantissa & 0x3FFu) << 13));
}

// binary32 -> binary16, round to nearest even; overflow gives infinity, NaN stays NaN.
constexpr std::uint16_t FromFloat(float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    const std::uint32_t exponent = (bits >> 23) & 0xFFu;
    const std::uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent == 0xFFu) {
        if (mantissa == 0) {
            return static_cast<std::uint16_t>(sign | 0x7C00u);
        }
        // Keep a quiet NaN with the top of the payload.
        return static_cast<std::uint16_t>(sign | 0x7E00u | (mantissa >> 13));
    }
    const int e = static_cast<int>(exponent) - 127 + 15;
    if (e >= 0x1F) {
        return static_cast<std::uint16_t>(sign | 0x7C00u);
    }
    if (e <= 0) {
        if (e < -10) {
            return sign;  // below half the smallest subnormal
        }
        const std::uint32_t full = mantissa | 0x800000u;
        const int shift = 14 - e;
        std::uint32_t result = full >> shift;
        const std::uint32_t rest = full & ((1u << shift) - 1u);
        const std::uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (result & 1u))) {
            ++result;
        }
        return static_cast<std::uint16_t>(sign | result);
    }
    std::uint32_t result = (static_cast<std::uint32_t>(e) << 10) | (mantissa >> 13);
    const std::uint32_t rest = mantissa & 0x1FFFu;
    if (rest > 0x1000u || (rest == 0x1000u && (result & 1u))) {
        ++result;  // may carry into the exponent, up to infinity, which is right
    }
    return static_cast<std::uint16_t>(sign | result);
}

// Converts count little-endian halfs starting at src (any alignment) into dst.
void ToFloats(const std::uint8_t* src, float* dst, std::size_t count);

// The portable loop behind ToFloats; exposed so tests can compare both paths.
void ToFloatsPortable(const std::uint8_t* src, float* dst, std::size_t count);

// True when ToFloats runs on F16C instructions on this machine.
bool HasHardwarePath();

}  // namespace halffloat
