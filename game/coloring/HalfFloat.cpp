/*
 * Converts runs of little-endian half floats to floats, by F16C instructions where compiler and
 * CPU allow, else by table lookup. ToFloats picks the path on each call from a CPU check made once
 * and remembered. Both paths take unaligned input.
 */
#include "game/coloring/HalfFloat.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define PICTURE_HALF_F16C 1
#endif

namespace halffloat {
namespace {

// One table lookup per value beats the branchy scalar form in the bulk loop.
const std::array<float, 65536>& Table() {
    // Built on the first call, once even with several threads, and takes 256 KiB. The counter is
    // wider than 16 bits because it must reach 65536 to end the loop.
    static const std::array<float, 65536> table = [] {
        std::array<float, 65536> t{};
        for (std::uint32_t i = 0; i < 65536; ++i) {
            t[i] = ToFloat(static_cast<std::uint16_t>(i));
        }
        return t;
    }();
    return table;
}

#ifdef PICTURE_HALF_F16C
// The attribute enables these instructions for this function alone, so call it only after
// CpuHasF16c returned true.
__attribute__((target("avx,f16c"))) void ToFloatsF16c(const std::uint8_t* src, float* dst,
                                                      std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 2));
        _mm256_storeu_ps(dst + i, _mm256_cvtph_ps(h));
    }
    // Converts what is left after the groups of eight: with count 19, two rounds take 16 and this
    // loop takes 3. A full load here would read past the source.
    for (; i < count; ++i) {
        std::uint16_t h = 0;
        std::memcpy(&h, src + i * 2, 2);
        dst[i] = _cvtsh_ss(h);
    }
}

bool CpuHasF16c() {
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d)) {
            return false;
        }
        const bool osxsave = c & (1u << 27), avx = c & (1u << 28), f16c = c & (1u << 29);
        // This test must come before xgetbv, which is an illegal instruction unless the OSXSAVE
        // bit is set.
        if (!(osxsave && avx && f16c)) {
            return false;
        }
        // The OS must save the YMM registers too.
        unsigned lo = 0, hi = 0;
        __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        return (lo & 6u) == 6u;
    }();
    return has;
}
#endif

}  // namespace

void ToFloatsPortable(const std::uint8_t* src, float* dst, std::size_t count) {
    const auto& table = Table();
    for (std::size_t i = 0; i < count; ++i) {
        // Assembling the value from bytes works for any alignment and host byte order: 0x00, 0x3C
        // gives 0x3C00, which is 1.0.
        const std::uint16_t h = static_cast<std::uint16_t>(src[i * 2] | (src[i * 2 + 1] << 8));
        dst[i] = table[h];
    }
}

void ToFloats(const std::uint8_t* src, float* dst, std::size_t count) {
#ifdef PICTURE_HALF_F16C
    if (CpuHasF16c()) {
        ToFloatsF16c(src, dst, count);
        return;
    }
#endif
    ToFloatsPortable(src, dst, count);
}

bool HasHardwarePath() {
#ifdef PICTURE_HALF_F16C
    return CpuHasF16c();
#else
    return false;
#endif
}

}  // namespace halffloat
