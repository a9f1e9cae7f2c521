/*
 * Checks the colour arithmetic of pictool and the merging of a palette down to a limit. Conversion
 * to Lab and the DeltaE distance are pinned first, since a later test judges a merged colour by
 * that distance. The merge tests then read the result through its index list, where entry i names
 * the palette colour that input i ended up with.
 */
#include "tools/pictool/ColourMerge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace pictool {
namespace {

TEST(ColourMerge, LabAndDeltaEMatchTheirKnownValues) {
    const Lab red = ToLab({1, 0, 0});
    EXPECT_NEAR(red.l, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
    EXPECT_NEAR(DeltaE({1, 1, 1}, {0, 0, 0}), 100, 0.01);
    const Rgb back = FromLab(ToLab({0.2, 0.6, 0.9}));
    EXPECT_NEAR(back.r, 0.2, 1e-6);
    EXPECT_NEAR(back.g, 0.6, 1e-6);
    EXPECT_NEAR(back.b, 0.9, 1e-6);
}

// A ring of clearly different hues, for the cases that need many colours.
std::vector<ColourUse> Wheel(int count) {
    std::vector<ColourUse> uses;
    for (int i = 0; i < count; ++i) {
        // Stays below 1, so the last hue doesn't fall on the first. The channels run from 0.05 to
        // 0.95, and the weights 1, 2, 3 and so on differ for each colour.
        const double t = static_cast<double>(i) / count;
        uses.push_back(
            {{0.5 + 0.45 * std::cos(6.2832 * t), 0.5 + 0.45 * std::cos(6.2832 * (t - 0.33)),
              0.5 + 0.45 * std::cos(6.2832 * (t - 0.67))},
             1.0 + i});
    }
    return uses;
}

TEST(ColourMerge, MergesTheNearestColoursDownToTheLimit) {
    const Rgb red{1, 0, 0}, nearRed{0.99, 0.01, 0.0}, blue{0, 0, 1}, green{0, 0.6, 0};
    const std::vector<ColourUse> four{{red, 5}, {blue, 1}, {nearRed, 1}, {green, 2}};
    struct Case {
        const char* name;
        std::vector<ColourUse> uses;
        int limit;
        int expectedCount;
    };
    // A limit of 0 means no limit, not an empty palette.
    const Case cases[] = {
        {"limit above the count", four, 9, 4},
        {"limit at the count", four, 4, 4},
        {"no limit", four, 0, 4},
        {"one merge", four, 3, 3},
        {"down to one", four, 1, 1},
        {"thirty to twenty-four", Wheel(30), 24, 24},
        {"thirty to seven", Wheel(30), 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MergedPalette p = MergeNearestColours(c.uses, c.limit);
        ASSERT_EQ(p.of.size(), c.uses.size());
        EXPECT_EQ(static_cast<int>(p.colours.size()), c.expectedCount);
        // Counting the distinct indices catches a palette entry that no input refers to any more
        // after a merge.
        std::set<int> used(p.of.begin(), p.of.end());
        EXPECT_EQ(static_cast<int>(used.size()), c.expectedCount) << "every colour is used";
        if (c.expectedCount == static_cast<int>(c.uses.size())) {
            for (std::size_t i = 0; i < c.uses.size(); ++i) {
                EXPECT_EQ(p.of[i], static_cast<int>(i));
                // Compared exactly, so an unmerged colour must not pick up rounding from a trip
                // through Lab and back.
                EXPECT_EQ(p.colours[i], c.uses[i].color) << "unchanged";
            }
        }
    }
}

TEST(ColourMerge, TheNearIdenticalPairGoesFirstAndLeansToTheLargerArea) {
    const Rgb red{1, 0, 0}, nearRed{0.96, 0.04, 0.02}, blue{0, 0, 1}, green{0, 0.6, 0};
    // Four colours and a limit of 3 force exactly one merge, so blue and green must come through
    // untouched.
    const MergedPalette p = MergeNearestColours({{red, 9}, {blue, 1}, {nearRed, 1}, {green, 2}}, 3);
    EXPECT_EQ(p.of[0], p.of[2]) << "the two reds share a colour";
    EXPECT_EQ(p.colours[static_cast<std::size_t>(p.of[1])], blue) << "blue stays as drawn";
    EXPECT_EQ(p.colours[static_cast<std::size_t>(p.of[3])], green);
    const Rgb merged = p.colours[static_cast<std::size_t>(p.of[0])];
    EXPECT_LT(DeltaE(merged, red), DeltaE(merged, nearRed)) << "nine parts red to one";
    EXPECT_EQ(p.of[0], 0) << "merged colours keep the place of their first";
}

}  // namespace
}  // namespace pictool
