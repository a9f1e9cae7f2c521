/*
 * Checks that the block patterns can be told apart, are given to groups in a fixed order and get
 * ink that shows on the block's colour. Tile samples a pattern's coverage into a small square
 * image, and SpectralDistance compares two such images in a way that should ignore where the
 * pattern starts.
 */
#include "game/coloring/scene/BlockPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "tests/game/coloring/scene/PatternSpectrum.h"

namespace scenetest {
namespace {

using block_pattern::Kind;
using block_pattern::kKinds;

constexpr int kSide = 32;

// Samples one unit of u and v row by row at steps of 1/32, also passing that step to Coverage as
// the pixel size. The shifts move the starting point without changing the scale.
std::vector<float> Tile(Kind kind, float shiftU = 0, float shiftV = 0) {
    std::vector<float> image(kSide * kSide);
    const float px = 1.0f / kSide;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            image[static_cast<std::size_t>(y * kSide + x)] = block_pattern::Coverage(
                kind, static_cast<float>(x) * px + shiftU, static_cast<float>(y) * px + shiftV, px);
        }
    }
    return image;
}

// Every pattern is unlike every other however its tiles are placed, and the palette's
// neighbours (the last and the first too, as the order repeats) are further apart than a
// typical pair.
TEST(BlockPattern, EveryKindLooksUnlikeTheOthersAndPaletteNeighboursDifferMost) {
    std::vector<std::vector<float>> tiles;
    for (int k = 0; k < kKinds; ++k) {
        tiles.push_back(Tile(static_cast<Kind>(k)));
        const std::vector<float>& t = tiles.back();
        // Mean coverage of the tile, so 0.08 to 0.45 means that 8 to 45 percent of the area is
        // inked.
        const double ink = std::accumulate(t.begin(), t.end(), 0.0) / t.size();
        EXPECT_GT(ink, 0.08) << "kind " << k << " has too little ink to see";
        EXPECT_LT(ink, 0.45) << "kind " << k << " would hide the paper";
        // The same pattern started elsewhere is the same pattern.
        EXPECT_LT(SpectralDistance(t, Tile(static_cast<Kind>(k), 0.31f, 0.57f), kSide), 0.02)
            << "kind " << k;
    }
    std::vector<double> all;
    double worstNeighbour = 1.0;
    double neighbours = 0;
    for (int a = 0; a < kKinds; ++a) {
        // Starting at a + 1 visits each pair once and leaves out a pattern's zero distance to
        // itself.
        for (int b = a + 1; b < kKinds; ++b) {
            const double d = SpectralDistance(tiles[a], tiles[b], kSide);
            EXPECT_GT(d, 0.15) << "kinds " << a << " and " << b << " look alike";
            all.push_back(d);
        }
        // The modulo pairs the last kind with the first, because those two also meet when the
        // order repeats.
        const double n = SpectralDistance(tiles[a], tiles[(a + 1) % kKinds], kSide);
        worstNeighbour = std::min(worstNeighbour, n);
        neighbours += n / kKinds;
    }
    std::sort(all.begin(), all.end());
    const double median = all[all.size() / 2];
    // Two separate demands: no neighbouring pair may fall below 80 percent of the median distance,
    // and the neighbours' mean must exceed the mean over all pairs.
    EXPECT_GE(worstNeighbour, median * 0.8);
    EXPECT_GT(neighbours, std::accumulate(all.begin(), all.end(), 0.0) / all.size());
}

// The order repeats after ten groups, so 10 starts again at Stripes and 23 lands on the kind of
// group 3. A negative group gives the first kind instead of wrapping round to the last.
TEST(BlockPattern, GroupsTakeTheKindsInOrderAndRepeat) {
    for (const auto& [group, kind] : std::vector<std::pair<int, Kind>>{{0, Kind::Stripes},
                                                                       {1, Kind::Rings},
                                                                       {9, Kind::BackStripes},
                                                                       {10, Kind::Stripes},
                                                                       {23, Kind::Grid},
                                                                       {-1, Kind::Stripes}}) {
        EXPECT_EQ(block_pattern::ForGroup(group), kind) << "group " << group;
    }
}

// The 0.8 red counts as a dark colour and gets light ink, so one strong channel does not make a
// colour light. The alpha bound keeps the ink from being too faint to see.
TEST(BlockPattern, InkIsDarkOverLightColoursAndWhiteOverDarkOnes) {
    const struct {
        engine::Color colour;
        bool dark;
    } cases[] = {{{1.0f, 0.9f, 0.3f, 1}, true},
                 {{1.0f, 1.0f, 1.0f, 1}, true},
                 {{0.1f, 0.1f, 0.5f, 1}, false},
                 {{0.8f, 0.1f, 0.1f, 1}, false}};
    for (const auto& c : cases) {
        const engine::Color ink = block_pattern::InkOver(c.colour);
        EXPECT_EQ(ink.r < 0.5f, c.dark) << c.colour.r << "," << c.colour.g << "," << c.colour.b;
        EXPECT_GT(ink.a, 0.3f);
    }
}

}  // namespace
}  // namespace scenetest
