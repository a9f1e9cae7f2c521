/*
 * Renders the line art of small drawings and samples its pixels, to check where outlines appear
 * and where they must not. A helper class takes a drawing through the whole path of parsing,
 * building, rendering to a PNG file and decoding it again, and then answers questions in picture
 * coordinates. The tests cover edges between shapes without strokes, shapes hidden by later ones,
 * and shapes that bring their own stroke.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/image/ImageCodecs.h"
#include "tools/pictool/PictureBuilder.h"
#include "tools/pictool/Renderer.h"

namespace pictool {
namespace {

namespace fs = std::filesystem;

// The line art of a 100 × 100 drawing at four image pixels a picture pixel.
class LineArt {
public:
    explicit LineArt(const std::string& body) {
        SvgLoadOptions load;
        // Matches the 100 × 100 view box, so drawing units and picture units are the same. At and
        // Darkest rely on this together with the 400 pixel rendering below.
        load.longSide = 100;
        const SvgDocument doc = ParseSvg(
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>" + body + "</svg>",
            load);
        const BuildOptions options;
        const BuiltPicture picture = BuildPicture(doc, options);
        // mkdtemp replaces the six X's in place, so it needs a writable string, and dir holds the
        // real folder name afterwards.
        std::string dir = (fs::temp_directory_path() / "pictool-lineart-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr)
            ADD_FAILURE() << "no temporary folder";
        const fs::path path = fs::path(dir) / "di.png";
        RenderLineArt(doc, picture, 400, options.outlineColor, path.string());
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        m_image = platform::DecodePng(bytes);
        std::error_code ec;
        // The error code version doesn't throw, so a failed clean-up can't fail a test.
        fs::remove_all(dir, ec);
    }

    // The pixel under picture point (x, y).
    const std::uint8_t* At(double x, double y) const {
        // Clamped so that points on the far border stay inside the image: x = 100 would give
        // column 400 and is moved to 399.
        const auto px = static_cast<std::size_t>(std::clamp(x * 4, 0.0, 399.0));
        const auto py = static_cast<std::size_t>(std::clamp(y * 4, 0.0, 399.0));
        return &m_image.rgba[(py * 400 + px) * 4];
    }
    // The lowest channel shows ink of any hue: pure red reads 0 and white 255. A reading above 240
    // inside a coloured shape thus also proves that its fill is not drawn.
    int Darkest(double x, double y) const {
        const std::uint8_t* p = At(x, y);
        return std::min({p[0], p[1], p[2]});
    }

private:
    platform::Image m_image;
};

TEST(LineArt, AbuttingUnstrokedShapesGetAnOutlineAlongTheirSharedEdge) {
    const std::string halves =
        "<rect width='50' height='100' fill='#ff0000'/>"
        "<rect x='50' width='50' height='100' fill='#0000ff'/>";
    struct Case {
        const char* name;
        std::string body;
    };
    // Clip art often rubs a gap into lines with a wide paper-white stroke along an edge.
    const Case cases[] = {
        {"plain", halves},
        {"under a white stroke",
         halves + "<path d='M50 0 V100' fill='none' stroke='#ffffff' stroke-width='6'/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineArt art(c.body);
        for (double y = 10; y <= 90; y += 5)
            EXPECT_LT(art.Darkest(50, y), 100) << "edge at y " << y;
        EXPECT_GT(art.Darkest(25, 50), 240) << "inside the red half";
        EXPECT_GT(art.Darkest(75, 50), 240) << "inside the blue half";
        EXPECT_LT(art.Darkest(50, 0.2), 100) << "against the paper at the top";
    }
}

TEST(LineArt, ShapesPaintedOverLeaveNoLinesAcrossWhatCoversThem) {
    // A stroked square half under a later one, and a square wholly under it.
    const LineArt art(
        "<rect x='10' y='10' width='40' height='40' fill='#ff0000' "
        "stroke='#000000' stroke-width='2'/>"
        "<rect x='60' y='60' width='20' height='20' fill='#00ff00'/>"
        "<rect x='30' y='30' width='60' height='60' fill='#0000ff'/>");
    int darkest = 255;
    // A step of 0.25 is one image pixel, so no pixel of the area is skipped. Starting 3 units
    // inside the covering square's edges keeps its own outline out of the reading.
    for (double y = 33; y <= 87; y += 0.25) {
        for (double x = 33; x <= 87; x += 0.25)
            darkest = std::min(darkest, art.Darkest(x, y));
    }
    EXPECT_GT(darkest, 240) << "the covering square's inside is clean";
    EXPECT_LT(art.Darkest(30, 40), 100) << "the covering square is outlined";
    EXPECT_LT(art.Darkest(10, 30), 100) << "the visible part of the stroke stays";
}

TEST(LineArt, AStrokedShapeKeepsItsOwnStrokeWithoutAnOutlineUnderIt) {
    // A light stroke thinner than the outline would be: an outline under it would widen and
    // darken the line.
    const LineArt art(
        "<rect x='20' y='20' width='60' height='60' fill='#ffff00' "
        "stroke='#ff0000' stroke-width='0.5'/>");
    for (double along = 25; along <= 75; along += 10) {
        SCOPED_TRACE(along);
        int inked = 0;
        // Walks across the top edge at y = 20, one image pixel at a time.
        for (double across = 16; across <= 24; across += 0.25) {
            const std::uint8_t* p = art.At(along, across);
            // Blending red with white leaves the red channel full, so a drop in it can't come from
            // the stroke and gives away a darker line beneath.
            EXPECT_GT(p[0], 200) << "no grey outline at " << across;
            inked += std::min({p[0], p[1], p[2]}) < 200 ? 1 : 0;
        }
        EXPECT_GT(inked, 0) << "the stroke is drawn";
        // The stroke is 0.5 × 4 = 2 pixels wide, and smoothing may tint one more on each side,
        // which makes 4.
        EXPECT_LE(inked, 4) << "no wider than the stroke's two image pixels and their edges";
    }
}

}  // namespace
}  // namespace pictool
