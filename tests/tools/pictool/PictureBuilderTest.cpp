/*
 * Feeds small SVG bodies through ParseSvg and BuildPicture and checks geometry, colours, labels,
 * layer split and file round trip, mostly against figures that can be worked out by hand. Build
 * places the body in a 100 x 100 viewBox loaded at a long side of 100, so SVG units and picture
 * pixels are the same size. TriangleArea turns a block's triangles back into an area in those
 * pixels, which lets the tests detect cuts and holes without depending on how a region was divided
 * into triangles.
 */
#include "tools/pictool/PictureBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/coloring/PictureReader.h"
#include "game/coloring/PictureWriter.h"

namespace pictool {
namespace {

BuiltPicture Build(const std::string& body, BuildOptions options = {}) {
    SvgLoadOptions load;
    load.longSide = 100;
    const SvgDocument doc = ParseSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>" + body + "</svg>", load);
    return BuildPicture(doc, options);
}

// Sum of the triangle areas of block b of a layer, in picture pixels².
double TriangleArea(const SvgHeadInfo& layer, std::size_t block) {
    // The index ranges of the blocks lie back to back, so a block starts after the counts of those
    // before it; block must be less than the size of blockIndices.
    std::size_t at = 0;
    for (std::size_t i = 0; i < block; ++i)
        at += static_cast<std::size_t>(layer.blockIndices[i]);
    double sum = 0;
    for (std::size_t i = at; i < at + static_cast<std::size_t>(layer.blockIndices[block]); i += 3) {
        const auto& a = layer.verticesV3[static_cast<std::size_t>(layer.indicesInt[i])];
        const auto& b = layer.verticesV3[static_cast<std::size_t>(layer.indicesInt[i + 1])];
        const auto& c = layer.verticesV3[static_cast<std::size_t>(layer.indicesInt[i + 2])];
        // Half the cross product is the triangle's area, and fabs makes its winding irrelevant.
        // Positions are stored as pixels / 100, so a unit area is 100 x 100 = 10000 pixels:
        // corners (0, 0), (1, 0), (0, 1) give 0.5 * 10000 = 5000.
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2 * 10000;
    }
    return sum;
}

const SvgHeadInfo& FirstBlockLayer(const SvgHead& head) {
    return head.headsDict.at(head.blocks.at(0));
}

TEST(PictureBuilder, LaterShapesCutTheOnesBelowAndBlocksFollowPaintingOrder) {
    const BuiltPicture p = Build(
        "<rect width='100' height='100' fill='#ff0000'/>"
        "<rect x='25' y='25' width='50' height='50' fill='#0000ff'/>"
        "<rect x='40' y='40' width='20' height='20' fill='#ff0000'/>");
    // The outer and the inner red stay two blocks although their colour is equal, and block
    // numbers follow the order of the rects.
    ASSERT_EQ(p.full.allBlockCount, 3);
    const SvgHeadInfo& layer = FirstBlockLayer(p.full);
    EXPECT_EQ(layer.blockColor[0], (PictureColor{1, 0, 0, 1}));
    EXPECT_EQ(layer.blockColor[1], (PictureColor{0, 0, 1, 1}));
    EXPECT_EQ(layer.blockColor[2], (PictureColor{1, 0, 0, 1}));
    EXPECT_NEAR(TriangleArea(layer, 0), 10000 - 2500, 1);  // a frame with a hole
    EXPECT_NEAR(TriangleArea(layer, 1), 2500 - 400, 1);
    EXPECT_NEAR(TriangleArea(layer, 2), 400, 1);
}

TEST(PictureBuilder, MergedColoursAreSharedByTheirBlocksInBothFiles) {
    BuildOptions options;
    options.maxColours = 2;
    const BuiltPicture p = Build(
        "<rect width='50' height='50' fill='#ff0000'/>"
        "<rect x='50' width='50' height='50' fill='#0000ff'/>"
        "<rect y='50' width='100' height='50' fill='#fa0505'/>",
        options);
    EXPECT_EQ(p.sourceColours, 3);
    for (const SvgHead* head : {&p.full, &p.less}) {
        const SvgHeadInfo& layer = FirstBlockLayer(*head);
        ASSERT_EQ(layer.blockColor.size(), 3u);
        EXPECT_EQ(layer.blockColor[0], layer.blockColor[2]) << "the two reds are one colour";
        EXPECT_EQ(layer.blockColor[1], (PictureColor{0, 0, 1, 1})) << "blue untouched";
        // The reds have 255 and 250 in the red channel, or 1.0 and 0.98, so a bound of 0.97
        // accepts either of them or a blend.
        EXPECT_GT(layer.blockColor[0].r, 0.97f);
    }
    EXPECT_EQ(p.blocks[0].color, p.blocks[2].color) << "the line art sees the merged colour";
}

TEST(PictureBuilder, NearBlackFillsAreInkThatCutsButIsNotPainted) {
    const BuiltPicture p = Build(
        "<rect width='100' height='100' fill='#ffcc00'/>"
        "<rect x='0' y='0' width='100' height='10' fill='#050505'/>");
    ASSERT_EQ(p.full.allBlockCount, 1);
    // The ink strip takes 100 x 10 = 1000 from the yellow, which leaves 9000. It is reported in
    // ink and does not count towards allBlockCount.
    EXPECT_NEAR(TriangleArea(FirstBlockLayer(p.full), 0), 9000, 1);
    ASSERT_EQ(p.ink.size(), 1u);
    EXPECT_NEAR(p.ink[0].region.Area(), 1000, 1);
}

TEST(PictureBuilder, FillRulesDecideHolesAndSeparateRegionsBecomeSeparateBlocks) {
    // Outer square 80 x 80 = 6400, inner 40 x 40 = 1600, both drawn in the same direction. Inside
    // the inner one the winding number is 2: even, so evenodd leaves a hole, and not zero, so
    // nonzero fills it. Drawn the other way round it is 1 - 1 = 0, a hole under both rules.
    const std::string nested = "M10 10 H90 V90 H10 Z M30 30 H70 V70 H30 Z";
    const BuiltPicture evenOdd =
        Build("<path fill='#369' fill-rule='evenodd' d='" + nested + "'/>");
    ASSERT_EQ(evenOdd.full.allBlockCount, 1);
    EXPECT_NEAR(TriangleArea(FirstBlockLayer(evenOdd.full), 0), 6400 - 1600, 1);
    const BuiltPicture nonZero = Build("<path fill='#369' d='" + nested + "'/>");
    ASSERT_EQ(nonZero.full.allBlockCount, 1);
    EXPECT_NEAR(TriangleArea(FirstBlockLayer(nonZero.full), 0), 6400, 1);
    // The inner square drawn the other way round is a hole under nonzero too.
    const BuiltPicture reversed =
        Build("<path fill='#369' d='M10 10 H90 V90 H10 Z M30 30 V70 H70 V30 Z'/>");
    EXPECT_NEAR(TriangleArea(FirstBlockLayer(reversed.full), 0), 6400 - 1600, 1);
    const BuiltPicture apart =
        Build("<path fill='#369' d='M0 0 H20 V20 H0 Z M50 50 H70 V70 H50 Z'/>");
    EXPECT_EQ(apart.full.allBlockCount, 2);
}

TEST(PictureBuilder, LabelsSitAtThePoleOfInaccessibility) {
    const BuiltPicture p = Build(
        "<rect x='0' y='60' width='100' height='40' fill='#369'/>"
        "<path fill='#963' fill-rule='evenodd' d='M0 0 H50 V50 H0 Z M20 20 H30 V30 H20 Z'/>");
    const SvgHeadInfo& layer = FirstBlockLayer(p.full);
    // A 100 x 40 strip at the bottom: centre (50, 80) in SVG pixels, 20 from every long side.
    EXPECT_NEAR(layer.txtPos[0].x, 0.5f, 0.01f);
    EXPECT_NEAR(layer.txtPos[0].y, 0.2f, 0.01f);  // y upward: (100 - 80) / 100
    // The label box is the square that fits in the largest inner circle: radius 0.2, side 0.2 * √2
    // ≈ 0.283.
    EXPECT_NEAR(layer.txtSize[0].x, 0.2f * std::sqrt(2.0f), 0.01f);
    // A square ring: the label avoids the hole in the middle.
    const float x = layer.txtPos[1].x * 100, y = 100 - layer.txtPos[1].y * 100;
    // x and y are back in SVG pixels, with y counted downward. The centre of the 50 x 50 square is
    // (25, 25), inside the hole, so a label placed at the middle of the bounding box would fail
    // here.
    EXPECT_FALSE(x > 20 && x < 30 && y > 20 && y < 30);
    EXPECT_GT(layer.txtSize[1].y, 0.05f);
}

TEST(PictureBuilder, LayersSplitBelowTheVertexLimitKeepingBlockOrder) {
    std::string body;
    const char* colours[] = {"#111111", "#222222", "#333333", "#444444", "#555555"};
    for (int i = 0; i < 20; ++i) {
        body += "<circle cx='" + std::to_string(5 + (i % 5) * 20) + "' cy='" +
                std::to_string(10 + (i / 5) * 20) + "' r='8' fill='" + colours[i % 5] + "'/>";
    }
    BuildOptions options;
    options.maxLayerVertices = 60;
    const BuiltPicture p = Build(body, options);
    ASSERT_EQ(p.full.allBlockCount, 20);
    ASSERT_GT(p.full.blocks.size(), 2u);
    std::vector<PictureColor> order;
    for (const std::string& name : p.full.blocks) {
        const SvgHeadInfo& layer = p.full.headsDict.at(name);
        EXPECT_LE(layer.verticesV3.size(), 60u) << name;
        // Joining the layers in the order of blocks must give the drawing order back, which shows
        // that the split moves no block.
        order.insert(order.end(), layer.blockColor.begin(), layer.blockColor.end());
    }
    for (int i = 0; i < 20; ++i) {
        // The key begins with the two hex digits of red. Circle 7 has colours[7 % 5] = #333333, so
        // its key must begin with 33.
        EXPECT_EQ(ColorKeyOf(order[static_cast<std::size_t>(i)]).substr(0, 2),
                  std::string(colours[i % 5]).substr(1, 2));
    }
}

TEST(PictureBuilder, ABlockTooLargeForTheFormatIsAnError) {
    std::string points;
    for (int i = 0; i < 70000; ++i) {
        const double a = 2 * 3.14159265358979 * i / 70000;
        // Neighbouring points are about 2π * 45 / 70000 = 0.004 apart, still distinct at the six
        // decimals of to_string. One block with this many outline points must raise an error, not
        // be divided between layers.
        points += std::to_string(50 + 45 * std::cos(a)) + "," +
                  std::to_string(50 + 45 * std::sin(a)) + " ";
    }
    EXPECT_THROW(Build("<polygon fill='#369' points='" + points + "'/>"), std::runtime_error);
}

TEST(PictureBuilder, BothFilesWriteAndReadBackAsBuilt) {
    const BuiltPicture p = Build(
        "<rect width='100' height='100' fill='#fdf6e3'/>"
        "<circle cx='50' cy='50' r='40' fill='#2a9d8f'/>"
        "<ellipse cx='50' cy='50' rx='30' ry='10' fill='#e76f51'/>");
    for (const SvgHead* built : {&p.full, &p.less}) {
        const auto read = PictureReader::ReadFile(PictureWriter::WriteFile(*built));
        EXPECT_EQ(read->heads, built->heads);
        EXPECT_EQ(read->allBlockCount, built->allBlockCount);
        EXPECT_EQ(read->backLineColor, built->backLineColor);
        for (const std::string& name : built->blocks) {
            const SvgHeadInfo& a = built->headsDict.at(name);
            const SvgHeadInfo& b = read->headsDict.at(name);
            ASSERT_EQ(a.verticesV3.size(), b.verticesV3.size());
            for (std::size_t i = 0; i < a.verticesV3.size(); ++i) {
                // Coordinates may move by 0.004 on the way through the file, and colours are
                // compared by key instead of as floats; indices and per-block vertex counts must
                // come back exactly.
                EXPECT_NEAR(a.verticesV3[i].x, b.verticesV3[i].x, 0.004f);
                EXPECT_NEAR(a.verticesV3[i].y, b.verticesV3[i].y, 0.004f);
            }
            EXPECT_EQ(a.indicesInt, b.indicesInt);
            EXPECT_EQ(a.blockVertices, b.blockVertices);
            for (std::size_t i = 0; i < a.blockColor.size(); ++i) {
                EXPECT_EQ(ColorKeyOf(a.blockColor[i]), ColorKeyOf(b.blockColor[i]));
            }
        }
    }
    // The reduced file keeps the same blocks in the same order, with fewer vertices.
    const SvgHeadInfo& full = FirstBlockLayer(p.full);
    const SvgHeadInfo& less = FirstBlockLayer(p.less);
    EXPECT_EQ(full.blockColor, less.blockColor);
    EXPECT_EQ(full.txtPos, less.txtPos);
    // The circle and the ellipse are where vertices can be saved, since a rectangle has no corner
    // to spare. Label positions are equal in both files, so they do not depend on the reduced
    // outline.
    EXPECT_LT(less.verticesV3.size(), full.verticesV3.size());
}

}  // namespace
}  // namespace pictool
