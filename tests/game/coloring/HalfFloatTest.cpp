/*
 * Checks the conversion between 16-bit half floats and 32-bit floats in both directions, one value
 * at a time and in bulk. Exact values, rounding ties and the ends of the range are tested by
 * hand-picked numbers. All 65536 bit patterns then go through the two bulk routines, with the
 * single-value ToFloat as the yardstick for both.
 */
#include "game/coloring/HalfFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct HalfCase {
    std::uint16_t bits;
    float value;
};

TEST(HalfFloat, KnownValuesIncludingSubnormalsAndInfinities) {
    // Each value is exactly representable as a half, so both directions can be compared with ==.
    // For 0x3555 the exponent field is 13 and the fraction 341, giving 2^-2 * (1 + 341/1024) =
    // 0.333251953125.
    const HalfCase cases[] = {
        {0x0000, 0.0f},
        {0x3C00, 1.0f},
        {0xC000, -2.0f},
        {0x3555, 0.333251953125f},
        {0x7BFF, 65504.0f},                    // largest finite
        {0x0400, 6.103515625e-05f},            // smallest normal
        {0x0001, 5.9604644775390625e-08f},     // smallest subnormal
        {0x03FF, 6.0975551605224609375e-05f},  // largest subnormal
        {0x8001, -5.9604644775390625e-08f},
        {0x7C00, std::numeric_limits<float>::infinity()},
        {0xFC00, -std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(halffloat::ToFloat(c.bits), c.value) << std::hex << c.bits;
        EXPECT_EQ(halffloat::FromFloat(c.value), c.bits) << c.value;
    }
    // Negative zero compares equal to zero, so a lost sign would go unnoticed in the table above;
    // signbit sees it.
    EXPECT_TRUE(std::signbit(halffloat::ToFloat(0x8000)));
    EXPECT_TRUE(std::isnan(halffloat::ToFloat(0x7E00)));
    EXPECT_TRUE(std::isnan(halffloat::ToFloat(0x7C01)));  // signalling NaN stays NaN
    // A NaN has all exponent bits set and a fraction that is not zero. With a zero fraction the
    // result would be infinity, so both parts are checked.
    EXPECT_EQ(halffloat::FromFloat(std::nanf("")) & 0x7C00, 0x7C00);
    EXPECT_NE(halffloat::FromFloat(std::nanf("")) & 0x03FF, 0);
}

TEST(HalfFloat, EncodingRoundsToNearestEvenAndOverflowsToInfinity) {
    // Halves just above 1 are 1/1024 apart, so 1/2048 lies midway between 0x3C00 and 0x3C01, and
    // 3/2048 midway between 0x3C01 and 0x3C02.
    EXPECT_EQ(halffloat::FromFloat(1.0f + 1.0f / 2048), 0x3C00);          // tie -> even
    EXPECT_EQ(halffloat::FromFloat(1.0f + 3.0f / 2048), 0x3C02);          // tie -> even (up)
    EXPECT_EQ(halffloat::FromFloat(1.0f + 1.0f / 2048 + 1e-6f), 0x3C01);  // above the tie
    // The step below 65504 is 32, so 65520 is the midpoint to 65536, which a half cannot hold.
    EXPECT_EQ(halffloat::FromFloat(65520.0f), 0x7C00);                    // rounds past max
    EXPECT_EQ(halffloat::FromFloat(65519.0f), 0x7BFF);
    EXPECT_EQ(halffloat::FromFloat(1e-9f), 0x0000);    // underflow
    EXPECT_EQ(halffloat::FromFloat(3.0e-8f), 0x0001);  // rounds up to min subnormal

    // Ties between subnormals, in units of the smallest subnormal, also go to even; the last
    // carries into the smallest normal.
    const struct {
        float units;
        std::uint16_t bits;
    } subnormalTies[] = {
        {0.5f, 0x0000}, {1.5f, 0x0002},    {2.5f, 0x0002},
        {3.5f, 0x0004}, {1022.5f, 0x03FE}, {1023.5f, 0x0400},
    };
    for (const auto& c : subnormalTies) {
        // Scaling by a power of two is exact here, so a tie in units stays a tie in the float.
        const float value = std::ldexp(c.units, -24);
        EXPECT_EQ(halffloat::FromFloat(value), c.bits) << c.units;
        EXPECT_EQ(halffloat::FromFloat(-value), c.bits | 0x8000) << -c.units;
    }
}

TEST(HalfFloat, EveryHalfRoundTripsAndBothBulkPathsAgree) {
    std::vector<std::uint8_t> bytes(65536 * 2);
    for (std::uint32_t h = 0; h < 65536; ++h) {
        bytes[h * 2] = static_cast<std::uint8_t>(h);
        bytes[h * 2 + 1] = static_cast<std::uint8_t>(h >> 8);
    }
    std::vector<float> fast(65536), portable(65536);
    halffloat::ToFloats(bytes.data(), fast.data(), fast.size());
    halffloat::ToFloatsPortable(bytes.data(), portable.data(), portable.size());
    for (std::uint32_t h = 0; h < 65536; ++h) {
        const float f = halffloat::ToFloat(static_cast<std::uint16_t>(h));
        // Comparing bits instead of values also covers NaNs, which never equal themselves, and the
        // sign of zero.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(fast[h]), std::bit_cast<std::uint32_t>(f)) << h;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(portable[h]), std::bit_cast<std::uint32_t>(f)) << h;
        if (!std::isnan(f)) {
            ASSERT_EQ(halffloat::FromFloat(f), h) << h;
        } else {
            // A signalling pattern such as 0x7C01 may come back with its quiet bit set, so only
            // the exponent and that bit are required.
            ASSERT_EQ(halffloat::FromFloat(f) & 0x7E00, 0x7E00) << h;  // a quiet NaN again
        }
    }
}

TEST(HalfFloat, BulkConversionHandlesOddCountsAndUnalignedInput) {
    // The spare first byte puts the halves at an odd address. Eleven values do not divide into
    // groups of four or eight, so a routine working in such groups has a remainder to finish, and
    // the buffer ends right after the last value.
    std::vector<std::uint8_t> bytes(1 + 11 * 2);
    for (int i = 0; i < 11; ++i) {
        const std::uint16_t h = halffloat::FromFloat(static_cast<float>(i) * 0.5f);
        bytes[1 + i * 2] = static_cast<std::uint8_t>(h);
        bytes[2 + i * 2] = static_cast<std::uint8_t>(h >> 8);
    }
    std::vector<float> out(11);
    halffloat::ToFloats(bytes.data() + 1, out.data(), out.size());
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(out[i], static_cast<float>(i) * 0.5f);
    }
}

}  // namespace
