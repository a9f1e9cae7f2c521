/*
 * Builds pictures from line art and from photo-like images, given as SVG or PNG, and checks block
 * counts, block sizes, colours and the painted result. The sources are generated here: LineArtSvg,
 * ColouredSvg and LineArtPage describe the same three circles, so a page in one form can be
 * coloured from a reference that lines up with it. The command tests write them into the fixture's
 * folder with Write or WritePng, run build, and read the picture back through BlockAreas or as a
 * rendered PNG. The palette test skips the commands and calls the region finder and the colouring
 * directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

#include "game/coloring/PictureReader.h"
#include "platform/image/ImageCodecs.h"
#include "tests/tools/pictool/PictoolRunFixture.h"
#include "tools/pictool/ColourMerge.h"
#include "tools/pictool/LineArtRegions.h"
#include "tools/pictool/Palette.h"
#include "tools/pictool/PictoolCommands.h"
#include "tools/pictool/SvgRaster.h"

namespace pictool {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RasterBuild : public pictool::PictoolRunTest {
protected:
    std::string WritePng(const std::string& name, const RasterImage& image) {
        platform::Image png;
        png.width = image.width;
        png.height = image.height;
        for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
            png.rgba.insert(png.rgba.end(),
                            {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2], 255});
        }
        const std::vector<std::uint8_t> bytes = platform::EncodePngImage(png);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is handed to a command.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    }
};

// A circle and a figure eight: four areas with the paper around them.
const char* const kShapes =
    "<circle cx='25' cy='50' r='15'/>"
    "<circle cx='70' cy='35' r='12'/>"
    "<circle cx='70' cy='62' r='15'/>";

std::string LineArtSvg() {
    // The two right-hand circles have centres 27 apart and radii 12 + 15 = 27, so their strokes
    // touch and form the eight. With fill none only lines are drawn, and the four areas have to be
    // found between them.
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>") +
           "<g fill='none' stroke='black' stroke-width='2'>" + kShapes + "</g></svg>";
}

// The same drawing coloured in, as an author's reference.
std::string ColouredSvg() {
    // The circles repeat the positions and radii of kShapes and have to be changed together with
    // them, or the areas of the page and this reference no longer line up. Four fills, one per
    // area, give the four colours the reference test expects.
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
           "<rect width='100' height='100' fill='#bde0fe'/>"
           "<g stroke='black' stroke-width='2'>"
           "<circle cx='25' cy='50' r='15' fill='#e63946'/>"
           "<circle cx='70' cy='35' r='12' fill='#ffd166'/>"
           "<circle cx='70' cy='62' r='15' fill='#2a9d8f'/></g></svg>";
}

// The drawing's lines as a scanned page, with a little grey noise in the paper.
RasterImage LineArtPage() {
    RasterImage page(400, 400);
    std::mt19937 rng(3);
    // The page is the 100-unit drawing at 4 pixels per unit: centre (25, 50) and radius 15 become
    // (100, 200) and 60. A distance of up to 4 on either side of the circle gives 8 pixels, the
    // same stroke of 2 units.
    auto ring = [](double x, double y, double cx, double cy, double r) {
        return std::fabs(std::hypot(x - cx, y - cy) - r) <= 4;
    };
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            const double px = (x + 0.5) / 4, py = (y + 0.5) / 4;
            const bool ink = ring(px * 4, py * 4, 100, 200, 60) ||
                             ring(px * 4, py * 4, 280, 140, 48) ||
                             ring(px * 4, py * 4, 280, 248, 60);
            // Paper takes values from 235 to 254 and ink is 20. The fixed seed makes the noise the
            // same on every run, since the standard defines the output of mt19937.
            const auto v = static_cast<std::uint8_t>(ink ? 20 : 235 + rng() % 20);
            std::uint8_t* p = &page.rgb[page.Index(x, y)];
            p[0] = p[1] = p[2] = v;
        }
    }
    return page;
}

// A "photo": four soft colour fields, a disc, and noise.
RasterImage Photo() {
    RasterImage image(300, 300);
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0, 6);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            double c[3];
            if (std::hypot(x - 150, y - 150) < 60) {
                c[0] = 240, c[1] = 200, c[2] = 40;
            } else if (x < 150) {
                c[0] = y < 150 ? 200 : 60, c[1] = 80 + x * 0.2, c[2] = y < 150 ? 70 : 160;
            } else {
                c[0] = 40, c[1] = y < 150 ? 140 : 200, c[2] = 200 - y * 0.2;
            }
            std::uint8_t* p = &image.rgb[image.Index(x, y)];
            // The noise can carry a channel outside 0 to 255, for instance the disc's red of 240,
            // and converting such a double to a byte is undefined; the clamp has to come before
            // the cast.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::clamp(c[k] + noise(rng), 0.0, 255.0));
        }
    }
    return image;
}

// Area of every block in picture pixels², from the file.
std::vector<double> BlockAreas(const SvgHead& head) {
    std::vector<double> areas;
    for (const std::string& name : head.blocks) {
        const SvgHeadInfo& layer = head.headsDict.at(name);
        // Restarts with each layer because blockIndices counts into that layer's own indicesInt,
        // then moves on by the block just summed.
        std::size_t at = 0;
        for (const int count : layer.blockIndices) {
            double sum = 0;
            for (std::size_t i = at; i < at + static_cast<std::size_t>(count); i += 3) {
                const auto& a = layer.verticesV3[static_cast<std::size_t>(layer.indicesInt[i])];
                const auto& b = layer.verticesV3[static_cast<std::size_t>(layer.indicesInt[i + 1])];
                const auto& c = layer.verticesV3[static_cast<std::size_t>(layer.indicesInt[i + 2])];
                sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2 * 1e4;
            }
            areas.push_back(sum);
            at += static_cast<std::size_t>(count);
        }
    }
    return areas;
}

TEST_F(RasterBuild, EachKindOfSourceMakesThePictureFilesWithBlocksAFingerCanPick) {
    struct Case {
        const char* name;
        std::string path;
        std::vector<std::string> extra;
        const char* source;
        int minBlocks, maxBlocks;
        double smallest;  // picture pixels², the build's floor for this kind
    };
    const std::string photo = WritePng("photo.png", Photo());
    // Line art has an exact count of 4, three discs and the paper. For the photo the count depends
    // on how the image is divided, so a range is given, and the last two rows check that
    // --max-regions and --min-facet lower it.
    const Case cases[] = {
        {"line-art SVG", Write("lines.svg", LineArtSvg()), {}, "line art", 4, 4, 256},
        {"line-art PNG", WritePng("page.png", LineArtPage()), {}, "line art", 4, 4, 256},
        {"colour PNG", photo, {}, "colour image", 4, 300, 400},
        {"colour PNG, few regions", photo, {"--max-regions", "3"}, "colour image", 2, 3, 400},
        {"colour PNG, big facets", photo, {"--min-facet", "20000"}, "colour image", 2, 20, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"build", c.path, (dir / "out").string(), "--code", "r1"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(Run(args), 0) << err.str();
        EXPECT_THAT(out.str(), HasSubstr(std::string("source: ") + c.source + "\n"));
        for (const char* name : {"r1.jvg", "r1_less.jvg", "r1_di.png", "r1_line.png"})
            EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
        // The folder is shared by the cases, so leftovers of an earlier build would show as well.
        // A .png is compared with .png and everything else with .jvg, so any third extension
        // fails.
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            EXPECT_EQ(entry.path().extension(),
                      entry.path().extension() == ".png" ? ".png" : ".jvg")
                << "nothing staged is left: " << entry.path();
        const auto full = PictureReader::ReadFile(ReadAll(dir / "out" / "r1.jvg"));
        const auto less = PictureReader::ReadFile(ReadAll(dir / "out" / "r1_less.jvg"));
        EXPECT_GE(full->allBlockCount, c.minBlocks);
        EXPECT_LE(full->allBlockCount, c.maxBlocks);
        EXPECT_EQ(less->allBlockCount, full->allBlockCount);
        // Outlines are simplified within a pixel, so a block may come out a little smaller.
        double covered = 0;
        for (const double a : BlockAreas(*full)) {
            EXPECT_GT(a, c.smallest * 0.8);
            covered += a;
        }
        // The allowance equals a strip 4 pixels high across the picture, so gaps or overlaps may
        // add up to very little: at 1000 x 1000 it is 4000 of 1000000.
        EXPECT_NEAR(covered, full->svgSize.x * full->svgSize.y, full->svgSize.x * 4)
            << "the blocks tile the picture";
        std::set<std::string> colours;
        for (const std::string& name : full->blocks) {
            for (const PictureColor& k : full->headsDict.at(name).blockColor)
                colours.insert(ColorKeyOf(k));
        }
        EXPECT_LE(colours.size(), 12u);
        const platform::Image di = platform::DecodePng(ReadAll(dir / "out" / "r1_di.png"));
        // The long side is 2048 whatever the size of the source, here PNGs of 400 and 300 pixels
        // and an SVG.
        EXPECT_EQ(std::max(di.width, di.height), 2048);
    }
}

// Mean ΔE 1976 between two renderings of the same size.
double MeanDeltaE(const RasterImage& a, const RasterImage& b) {
    // Both images need the same size, as the loops follow a and read b at the same places. An
    // image without pixels would divide 0 by 0.
    double sum = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x)
            sum += DeltaE(a.At(x, y), b.At(x, y));
    }
    return sum / (static_cast<double>(a.width) * a.height);
}

RasterImage ReadPng(const fs::path& path) {
    const platform::Image png = platform::DecodePng(ReadAll(path));
    RasterImage image(png.width, png.height);
    for (std::size_t i = 0; i < static_cast<std::size_t>(png.width) * png.height; ++i) {
        for (int k = 0; k < 3; ++k)
            image.rgb[i * 3 + static_cast<std::size_t>(k)] =
                png.rgba[i * 4 + static_cast<std::size_t>(k)];
    }
    return image;
}

TEST_F(RasterBuild, ALineArtPagePaintedWithReferenceColoursLooksLikeTheReference) {
    const std::string coloured = Write("coloured.svg", ColouredSvg());
    struct Case {
        const char* name;
        std::string source;
        std::string reference;
    };
    // Drawn at 512 to match --size 512 below, because MeanDeltaE compares pixel by pixel. Both
    // cases are measured against this one image, also the one whose reference is a 400-pixel PNG.
    const RasterImage expected =
        RasteriseSvg(LoadSvg(coloured), 512, 512, SvgRasterMode::AsDrawn, 0);
    const Case cases[] = {
        {"SVG page, SVG reference", Write("lines.svg", LineArtSvg()), coloured},
        {"PNG page, PNG reference", WritePng("page.png", LineArtPage()),
         WritePng("coloured.png",
                  RasteriseSvg(LoadSvg(coloured), 400, 400, SvgRasterMode::AsDrawn, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run({"build", c.source, (dir / "out").string(), "--code", "c1", "--colours",
                       c.reference}),
                  0)
            << err.str();
        EXPECT_THAT(out.str(), HasSubstr("colours: 4\n"));
        ASSERT_EQ(Run({"render", (dir / "out" / "c1.jvg").string(), (dir / "painted.png").string(),
                       "--size", "512"}),
                  0)
            << err.str();
        const double mean = MeanDeltaE(ReadPng(dir / "painted.png"), expected);
        std::cout << c.name << ": mean ΔE76 against the reference " << mean << "\n";
        EXPECT_LT(mean, 3.0);
    }
}

TEST(Palette, NeighboursGetDifferentColoursFromFewColours) {
    // A 4 × 4 grid of cells drawn with lines: every cell touches up to four others.
    RasterImage page(200, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (x % 50 < 3 || y % 50 < 3 || x > 196 || y > 196) {
                std::uint8_t* p = &page.rgb[page.Index(x, y)];
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
    const LineArtRegions found = FindLineArtRegions(page, LineArtOptions{});
    ASSERT_EQ(found.map.count, 16);
    const auto neighbours = Neighbours(found.map);
    // Two colours are enough for a grid, coloured like a chessboard, so even the tightest limit
    // has a solution. The number used may stay below the limit but must not pass it.
    for (const int colours : {2, 3, 12}) {
        SCOPED_TRACE(colours);
        const std::vector<Rgb> painted = ColourByNeighbours(neighbours, Areas(found.map), colours);
        std::set<std::tuple<double, double, double>> used;
        for (std::size_t a = 0; a < painted.size(); ++a) {
            used.insert({painted[a].r, painted[a].g, painted[a].b});
            for (const auto& [b, border] : neighbours[a])
                EXPECT_FALSE(painted[a] == painted[static_cast<std::size_t>(b)])
                    << a << " and " << b;
        }
        EXPECT_LE(used.size(), static_cast<std::size_t>(colours));
    }
}

TEST_F(RasterBuild, SourcesWithNothingToColourAndImpossibleModesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The disc is solid black with no paper enclosed inside it, so the search for line-art areas
    // has nothing to offer for colouring.
    const std::string silhouette =
        Write("blot.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
              "<circle cx='5' cy='5' r='3' fill='#000'/></svg>");
    const std::string photo = WritePng("photo.png", Photo());
    const std::string target = (dir / "o").string();
    const Case cases[] = {
        {{"build", silhouette, target, "--code", "s"}, "close no area"},
        {{"build", Write("l.svg", LineArtSvg()), target, "--code", "s", "--mode", "photo"},
         "--mode photo needs a PNG or JPEG"},
        {{"build", photo, target, "--code", "s", "--mode", "fills"}, "--mode fills needs an SVG"},
        {{"build", photo, target, "--code", "s", "--mode", "sketch"}, "--mode must be"},
        {{"build", photo, target, "--code", "s", "--gap", "-1"}, "--gap must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        // A refused build must leave no picture behind. No successful build writes to o, so a file
        // there could only come from a command that failed.
        EXPECT_FALSE(fs::exists(dir / "o" / "s.jvg"));
    }
}

}  // namespace
}  // namespace pictool
