#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/text/TextSystem.h"
#include "game/coloring/scene/DigitStrip.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/persistence/PlayerDataMgr.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/text/FreeTypeFont.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

constexpr int kCell = paint_digits::kCellPixels;
constexpr engine::Color32 kInk{55, 55, 60, 255};

// Numbers of one, two and three digits; pictures have up to this many colours.
const std::vector<int> kNumbers = {7, 10, 11, 14, 123};

// A picture whose blocks all have colours of their own, so block i is labelled i + 1.
std::shared_ptr<SvgHead> ManyColours(int count, int perRow, float labelHeight) {
    std::vector<PictureColor> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back({static_cast<float>(i) / 255.0f, 0.5f, 0.25f, 1});
    }
    return GridPicture(colors, perRow, 800, 800, labelHeight);
}

std::unique_ptr<platform::FreeTypeFont> LoadFont(std::string& why) {
    try {
        return std::make_unique<platform::FreeTypeFont>(platform::FindFontFile());
    } catch (const platform::FontError& error) {
        why = error.what();
        return nullptr;
    }
}

// One digit quad of a built label: its x range, its y range and the digit its texture shows.
struct DigitQuad {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    float u0 = 1e9f;  // the strip's cell starts here
    int digit() const { return static_cast<int>(std::lround(u0 / PaintRoot::kDigitUvWidth)); }
    // Where the digit's ink may be, by its side bearings.
    float inkLeft() const {
        return x0 + (x1 - x0) * PaintRoot::txtNumOffset[static_cast<std::size_t>(digit())].x;
    }
    float inkRight() const {
        return x1 - (x1 - x0) * PaintRoot::txtNumOffset[static_cast<std::size_t>(digit())].y;
    }
};

using Labels = SceneTest;

TEST_F(Labels, DigitsStandSideBySideInsideTheirBearings) {
    constexpr float kBoxHeight = 0.5f;
    constexpr float d = kBoxHeight * 0.4f;
    Build(ManyColours(kNumbers.back(), 16, kBoxHeight), nullptr, false);
    for (const int number : kNumbers) {
        const std::string text = std::to_string(number);
        SCOPED_TRACE(text);
        const paintData* block = paint->FindBlock(number - 1);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->indiceCountTxt, 6 * static_cast<int>(text.size()));
        const engine::Mesh& mesh =
            *paint->layerScenes().front().meshTxt[static_cast<std::size_t>(block->txtWhich)];
        std::vector<DigitQuad> quads(text.size());
        for (int i = 0; i < block->indiceCountTxt; ++i) {
            const std::uint32_t v =
                mesh.triangles()[static_cast<std::size_t>(block->indiceBeginTxt + i)];
            DigitQuad& q = quads[static_cast<std::size_t>(i / 6)];
            const engine::Vector3 p = mesh.vertices()[v];
            q.x0 = std::min(q.x0, p.x);
            q.x1 = std::max(q.x1, p.x);
            q.y0 = std::min(q.y0, p.y);
            q.y1 = std::max(q.y1, p.y);
            q.u0 = std::min(q.u0, mesh.uvs(0)[static_cast<std::size_t>(v) * 2]);
        }
        const engine::Vector3 centre = block->txtPostion;
        for (std::size_t c = 0; c < quads.size(); ++c) {
            const DigitQuad& q = quads[c];
            EXPECT_EQ(q.digit(), text[c] - '0') << "digit " << c;
            // Square quads of the label's digit size, on the label's line.
            EXPECT_NEAR(q.x1 - q.x0, d, 1e-5f);
            EXPECT_NEAR(q.y1 - q.y0, d, 1e-5f);
            EXPECT_NEAR((q.y0 + q.y1) / 2, centre.y, 1e-5f);
            if (c > 0) {
                const DigitQuad& prev = quads[c - 1];
                EXPECT_GT(q.x0, prev.x0) << "digit " << c << " goes left to right";
                EXPECT_GE(q.inkLeft(), prev.inkRight() - 1e-5f) << "digits " << c - 1 << ", " << c;
            }
        }
        // The label's ink is around its point: a single digit centred on it, longer numbers
        // spread over it from the first digit's ink to the last one's.
        const float left = quads.front().inkLeft();
        const float right = quads.back().inkRight();
        EXPECT_LT(left, centre.x);
        EXPECT_GT(right, centre.x);
        if (quads.size() == 1) {
            EXPECT_NEAR((left + right) / 2, centre.x, 0.01f * d);
        }
    }
}

// The strip made from the system's font.
class DigitStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        font = LoadFont(why);
        if (!font) {
            GTEST_SKIP() << why;
        }
        strip = paint_digits::Make(*font, kInk);
    }
    int Alpha(int digit, int x, int y) const { return strip->GetPixel(digit * kCell + x, y).a; }
    std::vector<int> Cell(int digit) const {
        std::vector<int> out;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                out.push_back(Alpha(digit, x, y));
            }
        }
        return out;
    }

    engine::World world;
    std::unique_ptr<platform::FreeTypeFont> font;
    std::shared_ptr<engine::Texture> strip;
};

TEST_F(DigitStripTest, EachCellHoldsItsOwnAntiAliasedDigitInsideItsBearings) {
    ASSERT_EQ(strip->width(), 10 * kCell);
    ASSERT_EQ(strip->height(), kCell);
    EXPECT_EQ(strip->wrapMode(), engine::WrapMode::Repeat);
    std::set<std::vector<int>> shapes;
    for (int digit = 0; digit < 10; ++digit) {
        SCOPED_TRACE(digit);
        const engine::Vector2 bearing = PaintRoot::txtNumOffset[static_cast<std::size_t>(digit)];
        int solid = 0;
        int partial = 0;
        int inkX0 = kCell, inkX1 = -1, inkY0 = kCell, inkY1 = -1;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const int a = Alpha(digit, x, y);
                solid += a == 255 ? 1 : 0;
                partial += a > 0 && a < 255 ? 1 : 0;
                if (a > 0) {
                    inkX0 = std::min(inkX0, x);
                    inkX1 = std::max(inkX1, x);
                    inkY0 = std::min(inkY0, y);
                    inkY1 = std::max(inkY1, y);
                }
            }
        }
        EXPECT_GT(solid, kCell) << "a stroke's worth of full ink";
        EXPECT_GT(partial, kCell / 2) << "anti-aliased edges";
        EXPECT_GE(inkX0, static_cast<int>(bearing.x * kCell));
        EXPECT_LT(inkX1, static_cast<int>((1.0f - bearing.y) * kCell));
        // Clear of the top and bottom rows, which the wrapped v meets, and at least half the
        // cell high.
        EXPECT_GT(inkY0, 0);
        EXPECT_LT(inkY1, kCell - 1);
        EXPECT_GT(inkY1 - inkY0, kCell / 2);
        shapes.insert(Cell(digit));
    }
    EXPECT_EQ(shapes.size(), 10u) << "every digit has a shape of its own";
    // Even the clear pixels carry the ink colour, so filtered edges do not darken to black.
    for (int x = 0; x < strip->width(); x += 7) {
        const engine::Color32 p = strip->GetPixel(x, 0);
        EXPECT_EQ((engine::Color32{p.r, p.g, p.b, 255}), kInk) << x;
    }
}

TEST(DigitStripFont, BlankAndReportedWithoutAFontThenMadeFromTheFont) {
    engine::World world;
    GameLog::Current().echoToStdout = false;
    GameLog::Current().writeToFile = false;
    LogCapture log;
    const auto blank = PaintMaterials::DigitStrip();
    EXPECT_EQ(PaintMaterials::DigitStrip(), blank);
    const std::vector<std::uint8_t>& pixels = blank->pixels();
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], 0) << "no ink without a font";
    }
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "said once";
    EXPECT_NE(warnings[0].find("COLORGAME_FONT"), std::string::npos) << warnings[0];

    std::string why;
    std::unique_ptr<platform::FreeTypeFont> font = LoadFont(why);
    if (!font) {
        GTEST_SKIP() << why;
    }
    platform::UnibreakLineBreaker breaker;
    engine::TextSystem::Current().SetBackend(font.get(), &breaker);
    const auto inked = PaintMaterials::DigitStrip();
    const auto& rgba = inked->pixels();
    bool anyInk = false;
    for (std::size_t i = 3; i < rgba.size() && !anyInk; i += 4) {
        anyInk = rgba[i] > 0;
    }
    EXPECT_TRUE(anyInk);
    EXPECT_EQ(PaintMaterials::DigitStrip(), inked);
    engine::TextSystem::Current().SetBackend(nullptr, nullptr);
}

// Labels drawn through the GLES renderer on llvmpipe and read back: only the label class is
// drawn, over white, each number framed by itself with its digits about 50 pixels high.
class LabelPixels : public SceneTest {
protected:
    void SetUp() override {
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        std::string why;
        font = LoadFont(why);
        if (!font) {
            GTEST_SKIP() << why;
        }
        engine::TextSystem::Current().SetBackend(font.get(), &breaker);
        engine::RenderSystem::Current().SetRenderer(&graphics.GetRenderer());
        engine::RenderSystem::Current().SetScreenSize(kWidth, kHeight);
        // The PaintRoot was made before the font: give it the labels' material from the font.
        paint->matNeonTxt = PaintMaterials::Label();
    }
    void TearDown() override {
        engine::RenderSystem::Current().SetRenderer(nullptr);
        engine::TextSystem::Current().SetBackend(nullptr, nullptr);
    }

    // Runs of screen columns holding ink, left to right, of the label of block `no`.
    std::vector<std::pair<int, int>> InkColumns(int no) {
        const paintData* block = paint->FindBlock(no);
        const engine::Vector3 centre = WorldOf({block->txtPostion.x, block->txtPostion.y});
        const engine::Vector3 side =
            WorldOf({block->txtPostion.x + kBoxHeight * 0.4f, block->txtPostion.y});
        camera->node()->SetLocalPosition({centre.x, centre.y, -12});
        camera->orthographic = true;
        camera->orthographicSize = side.x - centre.x;  // the digit size is half the height
        camera->backgroundColor = engine::Color{1, 1, 1, 1};
        camera->cullingMask = 1u << PaintMaterials::kLayerNeonBlock;
        host.RunFrames(1);
        const platform::Image shot = engine::RenderSystem::Current().ReadScreen();
        std::vector<std::pair<int, int>> runs;
        bool inRun = false;
        for (int x = 0; x < shot.width; ++x) {
            bool ink = false;
            for (int y = 0; y < shot.height && !ink; ++y) {
                const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
                ink = shot.rgba[i] < kInkBelow;
            }
            if (ink && !inRun) {
                runs.emplace_back(x, x);
            }
            if (ink) {
                runs.back().second = x;
            }
            inRun = ink;
        }
        return runs;
    }

    // The darkest pixel of the label of block `no`: the middle of its ink.
    engine::Color32 InkPixel(int no) {
        InkColumns(no);
        const platform::Image shot = engine::RenderSystem::Current().ReadScreen();
        engine::Color32 darkest{255, 255, 255, 255};
        for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4) {
            const int sum = shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2];
            if (sum < darkest.r + darkest.g + darkest.b) {
                darkest = {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], 255};
            }
        }
        return darkest;
    }

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 100;
    static constexpr float kBoxHeight = 0.5f;
    // A pixel at least this far from white (red channel) is ink.
    static constexpr int kInkBelow = 160;
    platform::HeadlessGraphics graphics;
    std::unique_ptr<platform::FreeTypeFont> font;
    platform::UnibreakLineBreaker breaker;
};

TEST_F(LabelPixels, EachDigitIsAnInkBlobOfItsOwn) {
    Build(ManyColours(kNumbers.back(), 16, kBoxHeight), nullptr, false);
    paint->CheckSizeText(15.0f);
    for (const int number : kNumbers) {
        const std::string text = std::to_string(number);
        SCOPED_TRACE(text);
        const std::vector<std::pair<int, int>> runs = InkColumns(number - 1);
        ASSERT_EQ(runs.size(), text.size());
        for (std::size_t i = 1; i < runs.size(); ++i) {
            EXPECT_GE(runs[i].first - runs[i - 1].second, 3) << "a clear gap before digit " << i;
        }
        // Framed on the label point: ink on both sides of the middle column.
        EXPECT_LT(runs.front().first, kWidth / 2);
        EXPECT_GT(runs.back().second, kWidth / 2);
    }
}

// Off, labels of a red and a blue block share the ink; the switch re-colours the shown picture
// at once, and a picture built with it on starts tinted.
TEST_F(LabelPixels, TintedLabelsSwitchGivesEachLabelItsTargetsColour) {
    const std::vector<PictureColor> colors = {{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.2f, 0.8f, 1}};
    auto Distance = [](engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    ASSERT_FALSE(PlayerDataMgr::Instance().IsTintLabels()) << "off by default";
    Build(GridPicture(colors, 2, 800, 800, kBoxHeight), nullptr, false);
    paint->CheckSizeText(15.0f);
    EXPECT_LE(Distance(InkPixel(0), InkPixel(1)), 6);
    EXPECT_LE(Distance(InkPixel(0), kInk), 30) << "the strip's own ink";

    PlayerDataMgr::Instance().OnChangeTintLabelState(true);
    const engine::Color32 red = InkPixel(0);
    const engine::Color32 blue = InkPixel(1);
    EXPECT_GT(Distance(red, blue), 120);
    EXPECT_GT(red.r, red.b + 60);
    EXPECT_GT(blue.b, blue.r + 60);

    Build(GridPicture(colors, 2, 800, 800, kBoxHeight), nullptr, false);
    paint->CheckSizeText(15.0f);
    EXPECT_GT(Distance(InkPixel(0), InkPixel(1)), 120);

    PlayerDataMgr::Instance().OnChangeTintLabelState(false);
    EXPECT_LE(Distance(InkPixel(0), InkPixel(1)), 6);
}

}  // namespace
}  // namespace scenetest
