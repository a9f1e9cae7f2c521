/*
 * Drives the build, info and render commands in-process and checks exit codes, printed text and
 * written files, then holds the committed catalogue against its manifest and against fresh builds.
 * The command tests write an SVG into the fixture's temporary folder, build it, and feed the
 * resulting .jvg files to info or render. Run clears the shared out and err streams first, so a
 * test has to look at one command's output before it starts the next. The catalogue tests use no
 * fixture: they read the source tree through PictureReader and write nothing to it.
 */
#include "tests/tools/pictool/PictoolRunFixture.h"
#include "tools/pictool/PictoolCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "game/coloring/PictureReader.h"
#include "platform/image/ImageCodecs.h"
#include "tools/pictool/PictureBuilder.h"
#include "tools/pictool/SourceBuild.h"

namespace pictool {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class PictoolCommands : public pictool::PictoolRunTest {};

// Three filled shapes in two colours, since both circles are gold, which CSS defines as #ffd700.
// The text element is there to raise a warning and adds no block.
const char* const kSmallSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
    "<rect width='200' height='100' fill='#8ecae6'/>"
    "<circle cx='50' cy='50' r='30' fill='gold' stroke='black' stroke-width='2'/>"
    "<circle cx='150' cy='50' r='30' fill='gold'/>"
    "<text>skipped</text></svg>";

// The buffer starts as zeros, so a missing or shorter file leaves bytes that cannot match and the
// answer is false. The length of 8 is passed explicitly because the array has no terminating zero.
bool IsPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    return std::string(sig, 8) == "\x89PNG\r\n\x1a\n";
}

TEST_F(PictoolCommands, BuildWritesTheFourFilesAndInfoDescribesThem) {
    const std::string svg = Write("in.svg", kSmallSvg);
    ASSERT_EQ(Run({"build", svg, (dir / "out").string(), "--code", "p9"}), 0) << err.str();
    EXPECT_THAT(err.str(), HasSubstr("warning: <text>: <text> is not supported"));
    for (const char* name : {"p9.jvg", "p9_less.jvg", "p9_di.png", "p9_line.png"}) {
        EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
    }
    EXPECT_TRUE(IsPng(dir / "out" / "p9_di.png"));

    ASSERT_EQ(Run({"info", (dir / "out" / "p9.jvg").string()}), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    // Three totals, one line for each of the two layers, the size and two palette entries make 3 +
    // 2 + 1 + 2 = 8 lines. It is an ASSERT because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0], "layers: 2");
    EXPECT_EQ(all[1], "blocks: 3");
    EXPECT_EQ(all[2], "colours: 2");
    EXPECT_EQ(all[3], "line: line layer, 0 blocks, 0 decorations, 0 vertices, 0 indices");
    EXPECT_THAT(all[4], testing::StartsWith("block0: block layer, 3 blocks, 0 decorations, "));
    // The size in picture pixels and the palette as the game numbers it.
    EXPECT_EQ(all[5], "size: 1024 x 512");
    EXPECT_EQ(all[6], "palette 1: #8ecae6, 1 block");
    EXPECT_EQ(all[7], "palette 2: #ffd700, 2 blocks");

    ASSERT_EQ(Run({"render", (dir / "out" / "p9.jvg").string(), (dir / "r.png").string(), "--size",
                   "64"}),
              0);
    EXPECT_TRUE(IsPng(dir / "r.png"));
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A red square crossed by a thick black stroke, which only the line art carries.
const char* const kInkOverBlockSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
    "<rect width='100' height='100' fill='#ff0000'/>"
    "<path d='M0 50 H100' fill='none' stroke='black' stroke-width='12'/></svg>";

// The stroke is 12 wide around y = 50, so it covers 44 to 56. Rendering the 100 x 100 drawing at
// size 100 makes SVG units and output pixels agree: (50, 50) lands in the ink and (50, 25) well
// inside bare red.
TEST_F(PictoolCommands, RenderShowsTheLineArtInkOverTheColours) {
    const std::string svg = Write("ink.svg", kInkOverBlockSvg);
    ASSERT_EQ(Run({"build", svg, (dir / "out").string(), "--code", "k1"}), 0) << err.str();
    struct Case {
        const char* file;
        std::vector<std::string> extra;
    };
    const std::string di = (dir / "out" / "k1_di.png").string();
    for (const Case& c :
         {Case{"k1.jvg", {}}, Case{"k1_less.jvg", {}}, Case{"k1.jvg", {"--base", di}}}) {
        SCOPED_TRACE(std::string(c.file) + (c.extra.empty() ? "" : " --base"));
        std::vector<std::string> args = {"render", (dir / "out" / c.file).string(),
                                         (dir / "r.png").string(), "--size", "100"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(Run(args), 0) << err.str();
        const platform::Image shot = platform::DecodePng(ReadAll(dir / "r.png"));
        ASSERT_EQ(shot.width, 100);
        // Four bytes per pixel, rows of 100: (50, 25) starts at (25 * 100 + 50) * 4 = 10200. The
        // row length is fixed, hence the ASSERT on the width above.
        auto at = [&](int x, int y) {
            return &shot.rgba[(static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)) *
                              4];
        };
        const std::uint8_t* ink = at(50, 50);
        EXPECT_LT(ink[0], 40) << "ink stays dark over the red";
        EXPECT_LT(ink[1], 40);
        const std::uint8_t* paper = at(50, 25);
        EXPECT_GT(paper[0], 240) << "paper shows the block's colour";
        EXPECT_LT(paper[1], 15);
        EXPECT_LT(paper[2], 15);
    }
    EXPECT_EQ(Run({"render", (dir / "out" / "k1.jvg").string(), (dir / "r.png").string(), "--base",
                   (dir / "none.png").string()}),
              1);
    EXPECT_THAT(err.str(), HasSubstr("cannot open"));
}

TEST_F(PictoolCommands, ErrorsExitWithOneAndAMessage) {
    const std::string broken = Write("broken.jvg", "not a picture");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::string svg = Write("in.svg", kSmallSvg);
    // The Write calls run while the array is being filled, so the inputs exist before the first
    // command starts. The rows cover unreadable input, a drawing without fills, bad option values
    // and wrong command lines.
    const Case cases[] = {
        {{"info", broken}, "picture payload"},
        {{"info", (dir / "nothing.jvg").string()}, "cannot open"},
        {{"render", broken, (dir / "x.png").string()}, "picture payload"},
        {{"build", Write("bad.svg", "<svg"), dir.string(), "--code", "c"}, "not readable as XML"},
        {{"build",
          Write("empty.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 9 9'/>"),
          dir.string(), "--code", "c"},
         "no filled shapes"},
        {{"build", svg, dir.string(), "--code", "../escape"}, "the code may hold only"},
        {{"build", svg, dir.string()}, "usage"},
        {{"build", svg, dir.string(), "--code", "c", "--max-colours", "0"},
         "--max-colours must be"},
        {{"frobnicate"}, "unknown command"},
        {{}, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_THAT(err.str(), HasSubstr(c.message));
    }
}

// Stripes of `count` clearly different colours.
std::string StripesSvg(int count) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " +
                      std::to_string(count * 10) + " 100'>";
    for (int i = 0; i < count; ++i) {
        char fill[32];
        // Red grows by 4 with each stripe, so no two fills are equal; the first is #1ee65a and the
        // second #22e37f. Red reaches 254 at i = 56, so a count above 57 would need a third hex
        // digit and spoil the colour string.
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", 30 + i * 4, 230 - i * 3,
                      90 + (i * 37) % 160);
        svg += "<rect x='" + std::to_string(i * 10) + "' width='10' height='100' fill='" + fill +
               "'/>";
    }
    return svg + "</svg>";
}

TEST_F(PictoolCommands, BuildWarnsAboveTwentyFourColoursAndMergesDownToMaxColours) {
    struct Case {
        int colours;
        std::vector<std::string> extra;
        bool warned;
        int kept;
    };
    // 24 is the last count without a warning and 25 the first with one. The warning goes by the
    // colours left after merging: 55 merged to 24 is silent, 55 merged to 30 still warns. With 10
    // colours a limit of 24 changes nothing.
    const Case cases[] = {
        {24, {}, false, 24},
        {25, {}, true, 25},
        {55, {}, true, 55},
        {55, {"--max-colours", "24"}, false, 24},
        {55, {"--max-colours", "30"}, true, 30},
        {10, {"--max-colours", "24"}, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + (c.extra.empty() ? "" : " " + c.extra[1]));
        const std::string svg = Write("stripes.svg", StripesSvg(c.colours));
        std::vector<std::string> args = {"build", svg, (dir / "s").string(), "--code", "s1"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(Run(args), 0) << err.str();
        if (c.warned) {
            EXPECT_THAT(err.str(), HasSubstr(std::to_string(c.kept) + " colours"));
            EXPECT_THAT(err.str(), HasSubstr("24"));
        } else {
            EXPECT_THAT(err.str(), testing::Not(HasSubstr("colours")));
        }
        // The merge report goes to out, and the info call below clears that stream, so it has to
        // be checked first.
        if (c.kept < c.colours) {
            EXPECT_THAT(out.str(), HasSubstr("merged colours: " + std::to_string(c.colours) +
                                             " into " + std::to_string(c.kept)));
        }
        ASSERT_EQ(Run({"info", (dir / "s" / "s1.jvg").string()}), 0) << err.str();
        // Merging joins colours, not blocks: 55 stripes reduced to 24 colours still count as 55
        // blocks.
        EXPECT_THAT(out.str(), HasSubstr("blocks: " + std::to_string(c.colours) + "\n"));
        EXPECT_THAT(out.str(), HasSubstr("colours: " + std::to_string(c.kept) + "\n"));
        EXPECT_THAT(out.str(), HasSubstr("palette " + std::to_string(c.kept) + ": #"));
        // Palette numbers start at 1 and run up to the number of colours kept, so for 24 kept
        // there is a palette 24 and no palette 25.
        EXPECT_THAT(out.str(), testing::Not(HasSubstr("palette " + std::to_string(c.kept + 1))));
    }
}

TEST_F(PictoolCommands, HelpNamesEveryCommandAndOption) {
    ASSERT_EQ(Run({"--help"}), 0);
    for (const char* word : {"build", "info", "render", "--max-colours", "--base", "palette"})
        EXPECT_THAT(out.str(), HasSubstr(word));
}

// The committed catalogue: every picture reads back with what its manifest says, and the
// reduced file carries the same blocks in the same order.
TEST(Catalogue, EveryPictureReadsBackAsItsManifestSays) {
    const fs::path root = fs::path(GAME_SOURCE_ROOT) / "assets" / "catalogue";
    std::ifstream in(root / "manifest.json");
    ASSERT_TRUE(in) << "no manifest";
    const nlohmann::json manifest = nlohmann::json::parse(in);
    ASSERT_GE(manifest["pictures"].size(), 24u);
    bool severalLayers = false;
    for (const auto& item : manifest["pictures"]) {
        const std::string code = item["code"];
        SCOPED_TRACE(code);
        const auto full = PictureReader::ReadFile(ReadAll(root / item["jvg"].get<std::string>()));
        const auto less = PictureReader::ReadFile(ReadAll(root / item["less"].get<std::string>()));
        EXPECT_EQ(full->allBlockCount, item["blockCount"].get<int>());
        EXPECT_EQ(less->allBlockCount, full->allBlockCount);
        // Block colours are gathered in layer order, then block order. Comparing the two lists as
        // sequences catches a reduced file that has the right colours in the wrong order, which
        // comparing sets would miss.
        std::vector<std::string> fullKeys, lessKeys;
        for (const auto* head : {full.get(), less.get()}) {
            auto& keys = head == full.get() ? fullKeys : lessKeys;
            for (const std::string& name : head->blocks) {
                const SvgHeadInfo& layer = head->headsDict.at(name);
                // Vertices are limited per layer, not per picture, so a large picture has to
                // spread its blocks over several layers.
                EXPECT_LE(layer.verticesV3.size(), 65000u);
                for (const PictureColor& c : layer.blockColor)
                    keys.push_back(ColorKeyOf(c));
                for (const engine::Vector2& uv : layer.uvs) {
                    ASSERT_TRUE(uv.x >= -0.001f && uv.x <= 1.001f && uv.y >= -0.001f &&
                                uv.y <= 1.001f);
                }
            }
        }
        EXPECT_EQ(fullKeys, lessKeys);
        EXPECT_EQ(static_cast<int>(std::set<std::string>(fullKeys.begin(), fullKeys.end()).size()),
                  item["colorCount"].get<int>());
        severalLayers = severalLayers || full->blocks.size() > 1;
        for (const char* image : {"di", "line"}) {
            EXPECT_TRUE(IsPng(root / item[image].get<std::string>())) << image;
        }
    }
    EXPECT_TRUE(severalLayers) << "one picture should need more than one block layer";
}

// The committed files are what pictool makes of their sources today (small ones, for speed):
// same layers, blocks, colours and geometry.
TEST(Catalogue, SmallPicturesMatchAFreshBuildOfTheirSources) {
    const fs::path root = fs::path(GAME_SOURCE_ROOT) / "assets" / "catalogue";
    std::ifstream in(root / "manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    // Counts the pictures that pass the size filter; a final value of 0 would mean that nothing
    // was compared, and the last expectation fails then.
    int checked = 0;
    for (const auto& item : manifest["pictures"]) {
        if (item["blockCount"].get<int>() > 60)
            continue;
        SCOPED_TRACE(item["code"].get<std::string>());
        // Built as pictool build builds it: filled shapes, or line art coloured after its
        // coloured version when the entry names one.
        SourceBuildOptions options;
        if (item.contains("colours"))
            options.raster.reference = (root / item["colours"].get<std::string>()).string();
        const SourceBuild source =
            BuildSource((root / item["svg"].get<std::string>()).string(), options);
        const BuiltPicture& built = source.Picture();
        const auto read = PictureReader::ReadFile(ReadAll(root / item["jvg"].get<std::string>()));
        // The layer names must agree before the loop, which looks up names from the fresh build in
        // the file's dictionary; at would throw on one that is absent.
        ASSERT_EQ(read->heads, built.full.heads);
        for (const std::string& name : built.full.blocks) {
            const SvgHeadInfo& a = built.full.headsDict.at(name);
            const SvgHeadInfo& b = read->headsDict.at(name);
            EXPECT_EQ(a.blockColor, b.blockColor);
            EXPECT_EQ(a.blockVertices, b.blockVertices);
            EXPECT_EQ(a.indicesInt, b.indicesInt);
            // Both lists are indexed together below, so unequal lengths have to stop the test
            // here. Coordinates may differ by 0.01, while indices, colours and vertex counts must
            // be equal.
            ASSERT_EQ(a.verticesV3.size(), b.verticesV3.size());
            for (std::size_t i = 0; i < a.verticesV3.size(); ++i) {
                ASSERT_NEAR(a.verticesV3[i].x, b.verticesV3[i].x, 0.01f);
                ASSERT_NEAR(a.verticesV3[i].y, b.verticesV3[i].y, 0.01f);
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace pictool
