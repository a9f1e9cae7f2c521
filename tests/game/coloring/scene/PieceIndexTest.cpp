/*
 * Checks a nearest-block search over triangles taken from index lists: after Reset, blocks are
 * added by number and index range, then Nearest is asked with a point, a radius and a filter. A
 * miss is reported as block -1. Both tests use the same two-block layer, and both also pass in
 * index data that points outside its lists.
 */
#include <gtest/gtest.h>

#include "game/coloring/scene/PieceIndex.h"

namespace {

// Two unit squares: block 0 at (0, 0), block 1 at (5, 0).
SvgHeadInfo TwoSquares() {
    SvgHeadInfo info;
    for (float x0 : {0.0f, 5.0f}) {
        const int base = static_cast<int>(info.verticesV3.size());
        info.verticesV3.push_back({x0, 0, 0});
        info.verticesV3.push_back({x0 + 1, 0, 0});
        info.verticesV3.push_back({x0, 1, 0});
        info.verticesV3.push_back({x0 + 1, 1, 0});
        for (int k : {0, 3, 1, 3, 0, 2}) {
            info.indicesInt.push_back(base + k);
        }
    }
    return info;
}

TEST(PieceIndex, NearestAcceptedBlockWithinTheRadius) {
    const SvgHeadInfo info = TwoSquares();
    PieceIndex index;
    index.Reset({0, 0}, {10, 10}, 4);
    index.Add(0, info, 0, 6);
    index.Add(1, info, 6, 6);
    index.Add(2, info, 10, 99);  // reaches past the list: only whole triangles inside count

    struct Case {
        engine::Vector2 p;
        float radius;
        int no;
        float distance;
    };
    // From (2.5, 0.5), block 0's edge x = 1 is 1.5 away and block 1's edge x = 5 is 2.5 away, so
    // block 0 wins. From (9, 9) the nearest corner is (6, 1), at sqrt(9 + 64) = 8.544.
    for (const Case c : {Case{{0.5f, 0.5f}, 1, 0, 0}, Case{{2.5f, 0.5f}, 2, 0, 1.5f},
                         Case{{3.5f, 0.5f}, 2, 1, 1.5f}, Case{{2.5f, 5}, 2, -1, 0},
                         Case{{9, 9}, 20, 1, 8.5440037f}}) {
        const PieceIndex::Hit hit = index.Nearest(c.p, c.radius, {});
        EXPECT_EQ(hit.no, c.no) << c.p.x << "," << c.p.y;
        if (c.no >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4);
        }
    }
    // A refused block lets the next one answer.
    const auto notZero = PieceIndex::Filter::Keyed(&index, [](int no) { return no != 0; });
    // Block 1's left edge is 4.5 away from this point, so radius 5 reaches it and radius 4 does
    // not.
    EXPECT_EQ(index.Nearest({0.5f, 0.5f}, 5, notZero).no, 1);
    EXPECT_EQ(index.Nearest({0.5f, 0.5f}, 4, notZero).no, -1);
}

TEST(PieceIndex, CorruptIndicesAreSkipped) {
    SvgHeadInfo info = TwoSquares();
    // Both bad values sit in the first triangle (0, 3, 1), so the second one, (3, 0, 2), is what
    // remains to be counted.
    info.indicesInt[1] = 1000;
    info.indicesInt[2] = -4;
    PieceIndex index;
    index.Reset({0, 0}, {10, 10}, 4);
    index.Add(0, info, 0, 6);
    EXPECT_EQ(index.triangleCount(), 1u);
}

}  // namespace
