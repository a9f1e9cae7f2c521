// Drawings written to break the tool: each must end in an error that names what was refused,
// with pictool's input-error exit code, and never in a crash, an exhausted memory or a hang.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/tools/pictool/PictoolRunFixture.h"
#include "tools/pictool/PictoolCommands.h"
#include "tools/pictool/PictureBuilder.h"
#include "tools/pictool/SvgColor.h"
#include "tools/pictool/SvgDocument.h"

namespace pictool {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// Leaves the svg element open for Svg() to close. The 100 by 100 view box is what the cases below
// measure their shapes against; cases about the svg element's own attributes write that element
// themselves.
const std::string kOpen =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
    "viewBox='0 0 100 100'>";

std::string Svg(const std::string& body) {
    return kOpen + body + "</svg>";
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Ten <use> of the level below on each of eight levels: 10^8 triangles from a 2 KB file.
std::string NestedUseBomb() {
    std::string defs = "<defs><path id='l0' d='M0 0 L10 0 L10 10 Z' fill='red'/>";
    // Level 1 stands for 10 paths, level 2 for 100, level 8 for 10^8, while the text holds just 81
    // <use> elements. The element limit therefore has to be applied during expansion, not to the
    // file as read.
    for (int level = 1; level <= 8; ++level) {
        defs += "<g id='l" + std::to_string(level) + "'>" +
                Repeat("<use href='#l" + std::to_string(level - 1) + "'/>", 10) + "</g>";
    }
    return Svg(defs + "</defs><use href='#l8'/>");
}

// A chain of groups each holding a <use> of the one before.
std::string UseChain(int length) {
    // The last <use> points at the end of the chain, so a length of n nests n + 1 references:
    // UseChain(20) nests 21, above the 16 that are allowed.
    std::string body = "<defs><g id='c0'><rect width='5' height='5' fill='red'/></g>";
    for (int i = 1; i <= length; ++i) {
        body +=
            "<g id='c" + std::to_string(i) + "'><use href='#c" + std::to_string(i - 1) + "'/></g>";
    }
    return Svg(body + "</defs><use href='#c" + std::to_string(length) + "'/>");
}

// The tags balance, so the XML is well formed and depth is the one thing to object to. A depth of
// 100 passes the XML reader's 256 levels and meets pictool's own 64; a depth of 100000 is stopped
// by the reader.
std::string NestedGroups(int depth) {
    return Svg(Repeat("<g>", depth) + "<rect width='5' height='5' fill='red'/>" +
               Repeat("</g>", depth));
}

// A path of a hundred wide curves (256 points each once flattened), used 160 times.
std::string FlatteningBomb() {
    // One path comes to 100 × 256 = 25600 points, and 160 uses make 4096000, just over the limit
    // of 4000000. The 160 uses stay far below the element limit, so the point count is what trips.
    const std::string curves = Repeat("C0 0 5000 5000 0 0 ", 100);
    return Svg("<defs><path id='w' d='M0 0 " + curves + "Z' fill='red'/></defs>" +
               Repeat("<use href='#w'/>", 160));
}

// 1001 rectangles over the whole picture, each in its own colour, so none is a copy.
std::string PaintBomb() {
    std::string body;
    for (int i = 0; i < 1001; ++i) {
        // Holds "#", six hex digits and the closing zero. The largest value, 1000 × 16000 =
        // 16000000, still fits in six digits; a larger step or count could be cut short and give
        // two shapes the same colour.
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", i * 16000);
        body += "<rect width='100' height='100' fill='" + std::string(colour) + "'/>";
    }
    return Svg(body);
}

std::string BillionLaughs() {
    std::string dtd = "<!DOCTYPE svg [<!ENTITY lol0 'lol'>";
    // Each entity names the one before ten times, so lol9 would expand to 10^9 copies of "lol",
    // about three billion characters.
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY lol" + std::to_string(i) + " '" +
               Repeat("&lol" + std::to_string(i - 1) + ";", 10) + "'>";
    }
    return dtd + "]>" + Svg("<title>&lol9;</title><rect width='5' height='5' fill='red'/>");
}

// Adds to the fixture a way to build a drawing given as text and to read back the files it
// produced. Builds within one test share the "out" folder and are told apart by their code.
class HostileSvg : public pictool::PictoolRunTest {
protected:
    int Build(const std::string& svg, const std::string& code) {
        const fs::path path = dir / (code + ".svg");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Run reads it.
        std::ofstream(path, std::ios::binary) << svg;
        return Run({"build", path.string(), (dir / "out").string(), "--code", code});
    }

    // A file that can't be opened gives an empty vector, so a comparison of two outputs should
    // first make sure that one of them isn't empty.
    std::vector<std::uint8_t> Output(const std::string& file) const {
        std::ifstream in(dir / "out" / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(HostileSvg, RefusedInputEndsInAnErrorNamingWhatWasRefused) {
    struct Case {
        const char* what;
        std::string svg;
        const char* message;
    };
    // Messages start with the element, its id if it has one, and the attribute, so they tell the
    // user where to look. In the far-off cases each number is within the accepted range and the
    // product is not: scale 1e9 inside scale 1e9 makes 1e18. In the stroke case the points reach
    // just 0.00001 × 1e8 = 1000, so the stroke width alone is refused. The piled entity asks for
    // 200 × 100000 = 20 million characters in one attribute.
    const Case cases[] = {
        // Numbers that are not finite, in every place numbers are read.
        {"nan in path data", Svg("<path id='p' d='M0 0 L nan 5 L50 50 Z' fill='red'/>"),
         "<path id=\"p\">: d: 'nan' is not a finite number"},
        {"signed nan after a move", Svg("<path d='M -NaN 0 L50 0 L50 50 Z' fill='red'/>"),
         "<path>: d: '-NaN' is not a finite number"},
        {"infinity in an arc", Svg("<path d='M0 0 A inf 5 0 0 1 50 50 Z' fill='red'/>"),
         "<path>: d: 'inf' is not a finite number"},
        {"overflowing exponent", Svg("<path d='M0 0 L1e999 5 L50 50 Z' fill='red'/>"),
         "<path>: d: '1e999' is not a finite number"},
        {"number too large", Svg("<path d='M0 0 L1e300 5 L50 50 Z' fill='red'/>"),
         "<path>: d: '1e300' is beyond ±1000000000, the largest number pictool accepts"},
        {"transform", Svg("<rect width='9' height='9' transform='translate(nan 0)' fill='red'/>"),
         "<rect>: transform: 'nan' is not a finite number"},
        {"matrix",
         Svg("<g transform='matrix(1 0 0 1 0 infinity)'><rect width='9' height='9'/></g>"),
         "<g>: transform: 'infinity' is not a finite number"},
        {"viewBox", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 nan 100'/>",
         "<svg>: viewBox: 'nan' is not a finite number"},
        {"width", "<svg xmlns='http://www.w3.org/2000/svg' width='inf' height='10'/>",
         "<svg>: width: 'inf' is not a finite number"},
        {"hair-thin picture", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 1e-300'/>",
         "the SVG's size 100 x 1e-300 makes a picture 1024 x 1.024e-299 px, under one pixel"},
        {"rect x", Svg("<rect x='NaN' width='9' height='9' fill='red'/>"),
         "<rect>: x: 'NaN' is not a finite number"},
        {"circle r", Svg("<circle id='c' r='1e999' fill='red'/>"),
         "<circle id=\"c\">: r: '1e999' is not a finite number"},
        {"polygon points", Svg("<polygon points='0,0 10,nan 10,10' fill='red'/>"),
         "<polygon>: points: 'nan' is not a finite number"},
        {"stroke-width",
         Svg("<rect width='9' height='9' fill='red' stroke='blue' stroke-width='nan'/>"),
         "<rect>: stroke-width: 'nan' is not a finite number"},
        {"opacity in a style", Svg("<rect width='9' height='9' style='opacity: -inf'/>"),
         "<rect>: opacity: '-inf' is not a finite number"},
        {"colour argument", Svg("<rect width='9' height='9' fill='rgb(nan, 0, 0)'/>"),
         "<rect>: fill: 'nan' is not a finite number"},
        {"use offset", Svg("<rect id='r' width='9' height='9'/><use href='#r' x='inf'/>"),
         "<use>: x: 'inf' is not a finite number"},
        // Finite numbers whose transforms carry them far off the picture.
        {"transforms multiply",
         Svg("<g transform='scale(1e9)'><g transform='scale(1e9)'>"
             "<rect width='9' height='9' fill='red'/></g></g>"),
         "<rect>: a point lands at"},
        {"stroke scaled up",
         Svg("<g transform='scale(1e8)'><path d='M0 0 L0 0.00001 L0.00001 0 Z' fill='red' "
             "stroke='blue' stroke-width='1e9'/></g>"),
         "<path>: stroke-width comes to"},
        // Work that grows far beyond the file.
        {"nested use bomb", NestedUseBomb(),
         "<path id=\"l0\">: more than 200000 elements once <use> references are expanded"},
        {"flattening bomb", FlatteningBomb(),
         "<path id=\"w\">: d: the picture comes to more than 4000000 outline points once curves "
         "are flattened"},
        {"paint bomb", PaintBomb(),
         "the shapes together paint 1001 times the picture's area, more than the 1000 pictool "
         "draws"},
        {"use of itself", Svg("<use id='u' href='#u'/>"),
         "<use id=\"u\">: the reference '#u' leads back to this <use>"},
        {"use of its own group", Svg("<g id='a'><rect width='5' height='5'/><use href='#a'/></g>"),
         "<use>: the reference '#a' leads back to this <use>"},
        {"use cycle through two groups",
         Svg("<defs><g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g></defs>"
             "<use href='#a'/>"),
         "<use>: the reference '#b' leads back to this <use>"},
        {"long use chain", UseChain(20),
         "<use>: more than 16 <use> references expanded inside one another"},
        {"groups deeper than pictool reads", NestedGroups(100),
         "<g>: elements nested deeper than 64 levels"},
        {"groups deeper than the XML reader takes", NestedGroups(100000),
         "not readable as XML: elements nested deeper than the XML reader's limit of 256 levels"},
        // Entities: expansion is bounded by the XML reader, nothing outside is read.
        {"billion laughs", BillionLaughs(), "not readable as XML: Detected an entity reference"},
        {"entity piled into an attribute",
         "<!DOCTYPE svg [<!ENTITY a '" + std::string(100000, 'A') + "'>]>" +
             Svg("<rect id='" + Repeat("&a;", 200) + "' width='5' height='5'/>"),
         "not readable as XML: AttValue length too long"},
        {"external entity",
         "<!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>" +
             Svg("<title>&x;</title><rect width='5' height='5' fill='red'/>"),
         "the SVG declares the external entity 'x'; pictool reads no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases build under the code "h", so a file left by an earlier case would spoil the
        // check below that no picture was written.
        fs::remove_all(dir / "out");
        EXPECT_EQ(Build(c.svg, "h"), 1);
        // Including the "pictool: " prefix ties the expected text to the start of the message.
        // Some cases give just that beginning and leave the computed numbers after it open.
        EXPECT_THAT(err.str(), HasSubstr("pictool: " + std::string(c.message))) << err.str();
        EXPECT_FALSE(fs::exists(dir / "out" / "h.jvg"));
    }
}

TEST(HostileSvgInput, ASizeAboveTheLimitIsRefusedBeforeReading) {
    try {
        // The text alone is one byte over 64 MB, whatever the tags around it add. It sits in a
        // <desc>, so there is nothing to draw and the size is the sole reason to refuse.
        ParseSvg(Svg("<desc>" + std::string((64u << 20) + 1, 'x') + "</desc>"));
        ADD_FAILURE() << "read a file above the limit";
    } catch (const SvgError& e) {
        EXPECT_THAT(e.what(), HasSubstr("above the 64 MB pictool reads"));
    }
}

TEST(HostileSvgInput, OddButHarmlessInputIsStillRead) {
    // Internal entities expand as XML says; a too long colour is only an unknown colour; arc
    // radii too small to reach grow to a half circle, even when squaring them underflows.
    const SvgDocument doc =
        ParseSvg("<!DOCTYPE svg [<!ENTITY red '#ff0000'>]>" +
                 Svg("<rect width='9' height='9' fill='&red;'/>"
                     "<rect width='9' height='9' fill='#1234567890123456789012'/>"
                     "<path d='M0 0 L50 0 A1e-300 1e-300 0 0 1 50 50 Z' fill='blue'/>"
                     "<path d='M0 0 L50 0 A25 25 0 0 1 50 50 Z' fill='lime'/>"));
    // Four elements give three shapes: the rectangle with the unknown colour is left out and shows
    // up as the warning checked at the end. The arcs are therefore shapes 1 and 2.
    ASSERT_EQ(doc.shapes.size(), 3u);
    EXPECT_EQ(doc.shapes[0].fill, (Rgb{1, 0, 0}));
    // The arc's ends are 50 apart, so the smallest circle that reaches both has radius 25.
    // Squaring 1e-300 gives 0 in a double, yet the outline must match the one written with radius
    // 25 outright.
    const Contour& tiny = doc.shapes[1].subpaths.at(0).points;
    const Contour& half = doc.shapes[2].subpaths.at(0).points;
    // Must hold before the loop, which indexes both outlines by the size of the first.
    ASSERT_EQ(tiny.size(), half.size());
    for (std::size_t i = 0; i < tiny.size(); ++i) {
        EXPECT_NEAR(tiny[i].x, half[i].x, 1e-9);
        EXPECT_NEAR(tiny[i].y, half[i].y, 1e-9);
    }
    ASSERT_EQ(doc.warnings.size(), 1u);
    EXPECT_THAT(doc.warnings[0], HasSubstr("unknown fill '#1234567890123456789012'"));
}

TEST(HostileSvgInput, CuttingWorkAboveTheBoundIsAnError) {
    // Slightly shifted copies are no copies: each is cut by every one above it.
    std::string body;
    for (int i = 0; i < 40; ++i) {
        // The centres move from 50 to 50.39 with a radius of 40, so the circles overlap almost
        // entirely without two being equal. Colours count up from 100000, which keeps them at six
        // digits and valid.
        body += "<circle cx='" + std::to_string(50 + i * 0.01) + "' cy='50' r='40' fill='#" +
                std::to_string(100000 + i) + "'/>";
    }
    // Stands outside the try block: the drawing itself is readable, and an exception here fails
    // the test instead of passing for the expected one.
    const SvgDocument doc = ParseSvg(Svg(body));
    BuildOptions options;
    // Set low so that forty circles are enough to pass it; the message below repeats this number.
    options.maxCutPoints = 5000;
    try {
        BuildPicture(doc, options);
        ADD_FAILURE() << "cut past the bound";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr("the shapes overlap too much: cutting them apart takes more than "
                              "5000 outline points"));
    }
}

// A picture with a shape B under a shape A; the copies below must collapse into it.
const std::string kShapeA =
    "<path d='M10 10 C 20 0 80 0 90 10 S 100 90 50 90 S 0 50 10 10 Z' fill='#3a86ff' "
    "stroke='#222' stroke-width='1'/>";
// Overlaps shape A, so the order of the two shows in the output. If a copy of A from below B were
// the one kept, B would cover part of it and the files would differ.
const std::string kShapeB = "<rect x='40' y='40' width='50' height='50' fill='#ffbe0b'/>";

TEST_F(HostileSvg, ExactCopiesCollapseIntoTheTopmostWithAWarning) {
    // The reference picture, built without copies; it also shows that the warning doesn't appear
    // when nothing is dropped.
    ASSERT_EQ(Build(Svg(kShapeB + kShapeA), "one"), 0) << err.str();
    EXPECT_THAT(err.str(), Not(HasSubstr("dropped")));
    // The lowest copies lie under B; only the topmost copy's place in the order counts.
    ASSERT_EQ(Build(Svg(Repeat(kShapeA, 20) + kShapeB + Repeat(kShapeA, 20)), "many"), 0)
        << err.str();
    // Of the 20 + 20 = 40 copies of A the topmost stays and 39 go. B matches none of them and
    // isn't counted.
    EXPECT_THAT(err.str(), HasSubstr("warning: 39 shapes dropped, each the same outline, fill "
                                     "and stroke as a shape painted over it\n"));
    // Files built under two different codes are compared byte for byte, so the code must not find
    // its way into their contents.
    for (const char* suffix : {".jvg", "_less.jvg", "_di.png", "_line.png"}) {
        SCOPED_TRACE(suffix);
        const auto one = Output(std::string("one") + suffix);
        ASSERT_FALSE(one.empty());
        EXPECT_TRUE(one == Output(std::string("many") + suffix));
    }
}

TEST_F(HostileSvg, AFillUnderTheSameOutlineInAnotherColourLeavesNoBlock) {
    ASSERT_EQ(Build(Svg(kShapeA), "one"), 0) << err.str();
    std::string pile;
    for (const char* colour : {"red", "lime", "navy", "gold"})
        pile += "<path d='M10 10 C 20 0 80 0 90 10 S 100 90 50 90 S 0 50 10 10 Z' fill='" +
                std::string(colour) + "'/>";
    // The four fills differ from A in colour and have no stroke, so they are not exact copies and
    // the collapsing above doesn't apply. They have to vanish because A covers them completely,
    // without slivers left along the shared outline.
    ASSERT_EQ(Build(Svg(pile + kShapeA), "pile"), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("blocks: 1\n"));
    EXPECT_TRUE(Output("one.jvg") == Output("pile.jvg"));
    EXPECT_TRUE(Output("one_less.jvg") == Output("pile_less.jvg"));
}

}  // namespace
}  // namespace pictool
