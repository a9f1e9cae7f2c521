/*
 * Pins down how SVG text turns into colours, outlines and warnings, from single paint strings up
 * to whole documents. Paint strings go straight to ParsePaint, while most document tests wrap a
 * fragment with Parse and look at the shapes, subpaths and warnings that come back. Outlines are
 * judged by the area they enclose, through Area, not by their points, so curves may be flattened
 * differently without breaking a test. Unreadable input has to throw SvgError; an unsupported
 * feature only has to leave a warning.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tools/pictool/SvgColor.h"
#include "tools/pictool/SvgDocument.h"

namespace pictool {
namespace {

using ::testing::HasSubstr;

TEST(SvgColor, EveryColourFormParses) {
    struct Case {
        const char* text;
        Rgb rgb;
        double alpha;
    };
    // Short hex forms double each digit, so the 8 in #f80 stands for 0x88, and a fourth or eighth
    // digit position carries alpha. In the hsla row, lightness 25% at full saturation peaks at
    // 0.5, which gives a half-bright red.
    const Case cases[] = {
        {"#f80", {1, 0x88 / 255.0, 0}, 1},
        {"#F808", {1, 0x88 / 255.0, 0}, 0x88 / 255.0},
        {"#102030", {0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0}, 1},
        {"#10203080", {0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0}, 0x80 / 255.0},
        {"rgb(255, 0, 51)", {1, 0, 0.2}, 1},
        {"rgb(100%,50%,0%)", {1, 0.5, 0}, 1},
        {"rgba(0,0,255,0.5)", {0, 0, 1}, 0.5},
        {"rgb(0 0 255 / 50%)", {0, 0, 1}, 0.5},
        {"hsl(120, 100%, 50%)", {0, 1, 0}, 1},
        {"hsla(0deg,100%,25%,0.2)", {0.5, 0, 0}, 0.2},
        {"  CornflowerBlue ", {0x64 / 255.0, 0x95 / 255.0, 0xed / 255.0}, 1},
        {"transparent", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto p = ParsePaint(c.text);
        // ASSERT leaves the whole test at the first text that does not parse, since the lines
        // below dereference the result.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->kind, Paint::Kind::Color);
        EXPECT_NEAR(p->color.r, c.rgb.r, 1e-9);
        EXPECT_NEAR(p->color.g, c.rgb.g, 1e-9);
        EXPECT_NEAR(p->color.b, c.rgb.b, 1e-9);
        EXPECT_NEAR(p->alpha, c.alpha, 1e-9);
    }
    EXPECT_EQ(ParsePaint("none")->kind, Paint::Kind::None);
    EXPECT_EQ(ParsePaint("currentColor")->kind, Paint::Kind::CurrentColor);
    // The reference is kept without its '#', and the colour written after it is parsed as the
    // fallback next to it.
    EXPECT_EQ(ParsePaint("url(#grad) red")->url, "grad");
    EXPECT_EQ(ParsePaint("url(#grad) red")->color, (Rgb{1, 0, 0}));
    for (const char* bad : {"#12", "#ggg", "rgb(1,2)", "blurple", ""}) {
        EXPECT_FALSE(ParsePaint(bad)) << bad;
    }
}

// Shoelace formula: half the sum of the cross products of neighbouring points. For 0,0 40,0 40,40
// the terms are 0, 1600 and 0, so the area is 800. The absolute value makes the result the same
// for either winding direction.
double Area(const Subpath& s) {
    double a = 0;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        const Point& p = s.points[i];
        // The modulo joins the last point back to the first, so an outline counts as closed
        // whether or not it repeats its start; a repeated point adds nothing.
        const Point& q = s.points[(i + 1) % s.points.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a / 2);
}

// The view box is 100 units square, so the default size keeps one user unit at one output unit and
// areas can be read off the markup. A size of 200 doubles every length.
SvgDocument Parse(const std::string& body, double size = 100) {
    SvgLoadOptions options;
    options.longSide = size;
    return ParseSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>" + body + "</svg>",
        options);
}

TEST(SvgDocument, ShapesAndEveryPathCommandEncloseTheRightArea) {
    struct Case {
        const char* what;
        std::string svg;
        double area;
    };
    const double pi = 3.14159265358979;
    // Expected areas follow from geometry: the rounded corners take (4 - pi) * r * r off the
    // square, and the matrix doubles the height while the skew leaves area alone, giving 200. The
    // relative arc ends 0.001 from its start, so only the large-arc flag makes it a nearly full
    // circle. An area of -1 asks only for one clean subpath.
    const Case cases[] = {
        {"rect", "<rect x='10' y='10' width='50' height='20'/>", 1000},
        {"rounded rect", "<rect x='0' y='0' width='40' height='40' rx='10'/>",
         1600 - (4 - pi) * 100},
        {"circle", "<circle cx='50' cy='50' r='30'/>", pi * 900},
        {"ellipse", "<ellipse cx='50' cy='50' rx='40' ry='10'/>", pi * 400},
        {"polygon", "<polygon points='0,0 40,0 40 40'/>", 800},
        {"absolute lines", "<path d='M10 10 L50 10 L50 50 L10 50 Z'/>", 1600},
        {"relative h v", "<path d='m10 10 h40 v40 h-40 z'/>", 1600},
        {"implicit lineto after move", "<path d='M10 10 50 10 50 50 10 50z'/>", 1600},
        {"arc half circle", "<path d='M20 50 A30 30 0 0 1 80 50 Z'/>", pi * 900 / 2},
        {"relative arc, large flag", "<path d='M50 20 a30 30 0 1 0 0.001 0 z'/>", pi * 900},
        {"cubic and smooth cubic", "<path d='M0 50 C0 22.386 22.386 0 50 0 S100 22.386 100 50 Z'/>",
         pi * 2500 / 2},
        {"quadratic and smooth quadratic", "<path d='M0 0 Q50 50 100 0 T100 100 L0 100 Z'/>", -1},
        {"transform", "<g transform='translate(10 10) scale(2)'><rect width='10' height='10'/></g>",
         400},
        {"matrix and skew",
         "<rect width='10' height='10' transform='matrix(1 0 0 2 0 0) skewX(45)'/>", 200},
        {"rotate about a point", "<rect width='10' height='20' transform='rotate(90 50 50)'/>",
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SvgDocument doc = Parse(c.svg);
        ASSERT_EQ(doc.shapes.size(), 1u);
        ASSERT_EQ(doc.shapes[0].subpaths.size(), 1u);
        // The streamed warnings[0] is evaluated only when the expectation fails, which is when the
        // list has an entry.
        EXPECT_TRUE(doc.warnings.empty()) << doc.warnings[0];
        if (c.area > 0) {
            // One percent of slack covers curves that are approximated by straight segments.
            EXPECT_NEAR(Area(doc.shapes[0].subpaths[0]), c.area, c.area * 0.01);
        }
    }
}

TEST(SvgDocument, NumbersAfterAClosePathEndThePathWithAWarning) {
    // The stray 61 follows a Z, which takes no numbers. The 40 by 40 square before it must
    // survive, and the triangle after it must be dropped, hence a single subpath of area 1600.
    const SvgDocument doc = Parse("<path d='M10 10 H50 V50 H10 Z 61 M20 20 H30 V30 Z'/>");
    ASSERT_EQ(doc.shapes.size(), 1u);
    ASSERT_EQ(doc.shapes[0].subpaths.size(), 1u);
    EXPECT_NEAR(Area(doc.shapes[0].subpaths[0]), 1600, 1e-9);
    ASSERT_EQ(doc.warnings.size(), 1u);
    EXPECT_THAT(doc.warnings[0], HasSubstr("numbers after a closepath"));
}

TEST(SvgDocument, StylesInheritAndResolve) {
    const SvgDocument doc = Parse(
        "<g fill='red' stroke='#00f' stroke-width='2' color='lime'>"
        "<rect width='10' height='10'/>"
        "<rect width='10' height='10' style='fill: currentColor; stroke:none'/>"
        "<rect width='10' height='10' fill='blue' fill-opacity='0.5' fill-rule='evenodd'/>"
        "<rect width='10' height='10' display='none'/>"
        "</g>"
        "<line x1='0' y1='0' x2='10' y2='10' stroke='black'/>",
        200);
    // Five elements give four shapes because display='none' emits nothing, so index 3 is the line
    // outside the group.
    ASSERT_EQ(doc.shapes.size(), 4u);
    EXPECT_EQ(doc.shapes[0].fill, (Rgb{1, 0, 0}));
    EXPECT_TRUE(doc.shapes[0].stroked);
    EXPECT_DOUBLE_EQ(doc.shapes[0].strokeWidth, 4);  // 2 user units at twice the size
    // currentColor resolves to the color inherited from the group, lime, and the style attribute's
    // stroke:none beats the inherited stroke.
    EXPECT_EQ(doc.shapes[1].fill, (Rgb{0, 1, 0}));
    EXPECT_FALSE(doc.shapes[1].stroked);
    EXPECT_EQ(doc.shapes[2].fill, (Rgb{0.5, 0.5, 1}));  // blended over white
    EXPECT_TRUE(doc.shapes[2].evenOdd);
    EXPECT_FALSE(doc.shapes[3].filled);  // a line is stroke only
    EXPECT_TRUE(doc.shapes[3].stroked);
    EXPECT_EQ(doc.width, 200);
}

TEST(SvgDocument, UnsupportedFeaturesAreNamedInWarnings) {
    const SvgDocument doc = Parse(
        "<defs><linearGradient id='g'><stop offset='0' "
        "stop-color='#123456'/></linearGradient></defs>"
        "<rect id='r1' width='10' height='10' fill='url(#g)'/>"
        "<text x='1' y='1'>hello</text>"
        "<image href='x.png'/>"
        "<rect width='5' height='5' clip-path='url(#c)'/>"
        "<path id='p1' d='M0 0 L10 0 L10 10 X 5'/>"
        "<path d='M0 0 L5 5' stroke='red' style='marker-end: url(#arrow)'/>");
    // Searches all warnings for a fragment, so neither their order nor extra ones matter.
    auto warned = [&](const std::string& text) {
        for (const std::string& w : doc.warnings)
            if (w.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(
        warned("<rect id=\"r1\">: fill gradient or pattern 'g' drawn flat in its first colour"));
    EXPECT_TRUE(warned("<text> is not supported"));
    EXPECT_TRUE(warned("<image> is not supported"));
    EXPECT_TRUE(warned("clip-path is not supported"));
    EXPECT_TRUE(warned("<path id=\"p1\">: unknown path command 'X'"));
    EXPECT_TRUE(warned("markers are not supported"));
    ASSERT_GE(doc.shapes.size(), 1u);
    // The gradient fill falls back to its first stop, whose red byte is 0x12.
    EXPECT_NEAR(doc.shapes[0].fill.r, 0x12 / 255.0, 1e-9);
}

TEST(SvgDocument, UnreadableInputIsAClearError) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Each text fails at a later stage than the one before or at the same one: XML parsing first,
    // then the root element, then the size, which the last root gives neither directly nor through
    // a view box.
    const Case cases[] = {
        {"", "not readable as XML"},
        {"<svg><rect></svg", "not readable as XML"},
        {"<html xmlns='http://www.w3.org/1999/xhtml'/>", "root element is not <svg>"},
        {"<svg xmlns='http://www.w3.org/2000/svg'/>", "no usable size"},
    };
    for (const Case& c : cases) {
        try {
            ParseSvg(c.text);
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const SvgError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    EXPECT_THROW(LoadSvg("/nonexistent/file.svg"), SvgError);
}

}  // namespace
}  // namespace pictool
