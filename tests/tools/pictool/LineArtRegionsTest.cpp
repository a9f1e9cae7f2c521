/*
 * Draws small black and white pages from formulas, splits them into areas between the lines and
 * counts what is kept and what is dropped. A second part builds a tiny label map by hand and
 * checks the outlines traced from it by area, holes and corner count. The two steps share the
 * label map type, in which each pixel holds the number of its area.
 */
#include "tools/pictool/LineArtRegions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "tools/pictool/Trace.h"

namespace pictool {
namespace {

// A white page with ink wherever `ink` says, 200 × 200 pixels.
RasterImage Page(const std::function<bool(double, double)>& ink) {
    RasterImage page(200, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The formula is asked at the pixel's centre, so a wall given as 2 either side of x =
            // 100 covers exactly the four columns 98 to 101.
            if (ink(x + 0.5, y + 0.5)) {
                std::uint8_t* p = &page.rgb[page.Index(x, y)];
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
    return page;
}

// The band lies half inside and half outside r: radius 4 and width 2 leave a white disc of radius
// 3.
bool Ring(double x, double y, double cx, double cy, double r, double width) {
    return std::fabs(std::hypot(x - cx, y - cy) - r) <= width / 2;
}

struct Case {
    const char* name;
    std::function<bool(double, double)> ink;
    int regions;
    int specks;
};

// With the default gap of 2 pixels: lines are thickened by one pixel each side, so a gap of up
// to two pixels in a line at least that thick keeps the areas on its sides apart.
TEST(LineArtRegions, AreasBetweenTheLinesAreFoundAndSpecksDropped) {
    const Case cases[] = {
        {"a circle: inside and outside",
         [](double x, double y) { return Ring(x, y, 100, 100, 60, 4); }, 2, 0},
        {"a figure eight: two loops and the outside",
         [](double x, double y) {
             return Ring(x, y, 100, 55, 40, 4) || Ring(x, y, 100, 145, 45, 4);
         },
         3, 0},
        {"a wall 4 px thick with a 1 px gap still parts its two sides",
         [](double x, double y) { return std::fabs(x - 100) <= 2 && std::fabs(y - 100) > 0.5; }, 2,
         0},
        {"a 2 px gap is the most that is closed",
         [](double x, double y) { return std::fabs(x - 100) <= 2 && std::fabs(y - 100) > 1; }, 2,
         0},
        {"a 6 px gap joins the sides",
         [](double x, double y) { return std::fabs(x - 100) <= 2 && std::fabs(y - 100) > 3; }, 1,
         0},
        {"three tiny rings are specks, one big ring is kept",
         [](double x, double y) {
             return Ring(x, y, 30, 30, 4, 2) || Ring(x, y, 60, 30, 4, 2) ||
                    Ring(x, y, 90, 30, 4, 2) || Ring(x, y, 120, 130, 50, 3);
         },
         2, 3},
        {"a long band 3 px wide is too thin for a finger",
         [](double x, double y) {
             return (std::fabs(y - 100) <= 4 && std::fabs(y - 100) > 1.5 && x > 20 && x < 180) ||
                    (y > 95 && y < 105 && (std::fabs(x - 20) < 2 || std::fabs(x - 180) < 2));
         },
         1, 1},
    };
    // A tiny ring's inside is about 28 pixels, so minArea drops it. The long band is over 150
    // pixels long and passes minArea, so it takes minWidth to drop it.
    LineArtOptions options;
    options.minArea = 120;
    options.minWidth = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineArtRegions found = FindLineArtRegions(Page(c.ink), options);
        EXPECT_EQ(found.map.count, c.regions);
        EXPECT_EQ(found.droppedSpecks, c.specks);
        // Fails at the first pixel without an area and leaves the test, rather than reporting up
        // to 40000 of them.
        for (const int l : found.map.labels)
            ASSERT_GE(l, 0) << "every pixel, ink too, belongs to an area";
    }
}

TEST(LineArtRegions, ABlankOrAllInkPageHasNothingToColour) {
    const LineArtOptions options;
    // A page without lines is one area, the whole page. A page with nothing but ink has no area to
    // grow from and must be an error, not an empty result.
    EXPECT_EQ(FindLineArtRegions(Page([](double, double) { return false; }), options).map.count, 1);
    EXPECT_THROW(FindLineArtRegions(Page([](double, double) { return true; }), options),
                 std::runtime_error);
}

// Traced outlines cover each area exactly (before simplification), holes included, and areas
// that touch only at a corner stay apart.
TEST(Trace, OutlinesCoverEachAreaWithItsHoles) {
    LabelMap map(6, 6);
    map.count = 3;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Label 1 is a 2 × 2 square inside label 0, and label 2 is two pixels that touch at a
            // corner.
            const bool inner = x >= 3 && x <= 4 && y >= 3 && y <= 4;
            const bool corner = (x == 0 && y == 0) || (x == 1 && y == 1);
            map.labels[static_cast<std::size_t>(y * 6 + x)] = inner ? 1 : corner ? 2 : 0;
        }
    }
    TraceOptions options;
    // One pixel becomes 10 × 10 units, so each adds 100 to an area: label 0 has 36 - 4 - 2 = 30
    // pixels and 3000 units.
    options.scale = 10;
    options.tolerance = 0;
    const auto traced = TraceLabels(map, options);
    ASSERT_EQ(traced.size(), 3u);
    ASSERT_EQ(traced[0].size(), 1u);
    EXPECT_NEAR(traced[0][0].Area(), (36 - 4 - 2) * 100, 1e-9);
    // Pixel (1, 1) is no second hole: it meets the page's corner pixel at a point, so the outer
    // outline runs round both.
    EXPECT_EQ(traced[0][0].holes.size(), 1u) << "the inner square";
    ASSERT_EQ(traced[1].size(), 1u);
    EXPECT_NEAR(traced[1][0].Area(), 400, 1e-9);
    // The square's edges are two pixels long, and the points halfway along them must not be kept.
    EXPECT_EQ(traced[1][0].outer.size(), 4u) << "corners only";
    EXPECT_EQ(traced[2].size(), 2u) << "two pixels meeting at a corner are two regions";
}

}  // namespace
}  // namespace pictool
