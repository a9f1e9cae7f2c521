/*
 * Renders the test scene and checks its mesh, image and text by sampling pixels at world
 * positions. SetUp prepares the graphics and a font, builds the scene, runs one frame and keeps
 * the screen in shot, which the test bodies then only read. World points become pixels through At,
 * so the expectations rest on the scene's own constants rather than on a stored picture. The last
 * test builds the same scene without GPU or font and checks that it is still walked but leaves the
 * screen blank.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "apps/colorgame/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Render.h"
#include "engine/text/Text.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/image/ImageCodecs.h"
#include "platform/text/FreeTypeFont.h"

namespace {

using namespace engine;

// Plain ints, so that differences between channels can go below zero without casts.
struct Rgba {
    int r, g, b, a;
};

// Renders the test scene once, offscreen, at the reference size.
class TestSceneScreenshot : public ::testing::Test {
protected:
    static constexpr int kWidth = 1440;
    static constexpr int kHeight = 2560;

    void SetUp() override {
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        // A machine without a usable font skips the tests as one without a GPU does. Either way
        // SetUp returns before a renderer is set or a scene is built.
        try {
            font = std::make_unique<platform::FreeTypeFont>(platform::FindFontFile());
        } catch (const platform::FontError& error) {
            GTEST_SKIP() << error.what();
        }
        RenderSystem& render = RenderSystem::Current();
        render.SetRenderer(&graphics.GetRenderer());
        render.SetScreenSize(kWidth, kHeight);
        scene = testscene::Build(platform::StdImageCodec(), font.get(), &breaker);
        // The scene must exist before this frame, and the frame must have run before the screen is
        // read.
        Engine::Current().loop().RunFrameAt(0.0);
        shot = render.ReadScreen();
    }
    void TearDown() override { RenderSystem::Current().SetRenderer(nullptr); }

    // World point to a pixel of the shot (rows from the top).
    Rgba At(Vector2 point, float dx = 0, float dy = 0) const {
        const int x = static_cast<int>(kWidth / 2 + (point.x + dx) * testscene::kPixelsPerUnit);
        const int y = static_cast<int>(kHeight / 2 - (point.y + dy) * testscene::kPixelsPerUnit);
        const std::size_t i =
            (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], shot.rgba[i + 3]};
    }
    // Allows each colour channel to be off by 3 for rounding on the way through the GPU. Alpha is
    // not compared.
    static void ExpectColor(Rgba pixel, Color expected, const char* what) {
        const Color32 e = Color32::From(expected);
        EXPECT_NEAR(pixel.r, e.r, 3) << what;
        EXPECT_NEAR(pixel.g, e.g, 3) << what;
        EXPECT_NEAR(pixel.b, e.b, 3) << what;
    }

    World world;
    platform::HeadlessGraphics graphics;
    std::unique_ptr<platform::FreeTypeFont> font;
    platform::UnibreakLineBreaker breaker;
    testscene::Scene scene;
    platform::Image shot;
};

TEST_F(TestSceneScreenshot, ShowsMeshColourAndBackground) {
    ASSERT_EQ(shot.width, kWidth);
    ExpectColor(At(testscene::kMeshCentre), testscene::kMeshColor, "mesh centre");
    // The edge is at half the side, so 0.45 is just inside it and would miss a mesh drawn
    // noticeably too small.
    ExpectColor(At(testscene::kMeshCentre, testscene::kMeshSide * 0.45f), testscene::kMeshColor,
                "inside the mesh's right edge");
    ExpectColor(At({-6.5f, 11.5f}), testscene::kBackground, "empty corner");
}

TEST_F(TestSceneScreenshot, ShowsTheTexturePixelsTheRightWayUp) {
    // The pattern's quadrants: red top left, teal top right, gold bottom left, slate bottom
    // right, with a white cross between them.
    const float q = testscene::kQuadSide * 0.25f;
    const Vector2 c = testscene::kQuadCentre;
    // A quarter of the side from the centre is the middle of a quadrant, well away from the
    // borders. Positive y is up, so an image drawn upside down would swap red with gold.
    ExpectColor(At(c, -q, q), Color::FromBytes(230, 57, 70), "top left");
    ExpectColor(At(c, q, q), Color::FromBytes(42, 157, 143), "top right");
    ExpectColor(At(c, -q, -q), Color::FromBytes(233, 196, 106), "bottom left");
    ExpectColor(At(c, q, -q), Color::FromBytes(38, 70, 83), "bottom right");
    ExpectColor(At(c), Color::White(), "cross");
}

TEST_F(TestSceneScreenshot, DrawsGlyphsInTheTextBoxWithTheirRichTextColours) {
    ASSERT_NE(scene.text, nullptr);
    const TextLayoutResult& layout = scene.text->layout();
    // The pixel search below relies on the text staying on one line.
    ASSERT_EQ(layout.lineCount, 1);
    // Count pixels of each colour inside the text box.
    const float halfW = testscene::kTextBoxWidth / testscene::kPixelsPerUnit * 0.5f;
    // The box is given in pixels; dividing by pixels per unit and halving gives its reach from the
    // centre in world units.
    const float halfH = testscene::kTextBoxHeight / testscene::kPixelsPerUnit * 0.5f;
    int brown = 0, red = 0, blue = 0;
    // The limit of 30 per channel takes in nearly solid glyph pixels, while edge pixels blended
    // further into the background do not count.
    auto near = [](Rgba p, Color c) {
        const Color32 e = Color32::From(c);
        return std::abs(p.r - e.r) < 30 && std::abs(p.g - e.g) < 30 && std::abs(p.b - e.b) < 30;
    };
    // Samples lie 0.02 units apart, so the totals count samples and not distinct pixels. The
    // limits below are therefore low minimums and not exact sizes.
    for (float y = -halfH; y < halfH; y += 0.02f) {
        for (float x = -halfW; x < halfW; x += 0.02f) {
            const Rgba p = At(testscene::kTextCentre, x, y);
            brown += near(p, testscene::kTextColor);
            red += near(p, Color::FromBytes(0xE5, 0x39, 0x35));
            blue += near(p, Color::FromBytes(0x1E, 0x88, 0xE5));
        }
    }
    EXPECT_GT(brown, 200) << "plain glyphs in the base colour";
    EXPECT_GT(red, 100) << "glyphs inside <color=#E53935>";
    EXPECT_GT(blue, 100) << "glyphs inside <color=#1E88E5FF>";
    // Nothing of the text's colours outside its box.
    int outside = 0;
    for (float x = -7.0f; x < 7.0f; x += 0.05f) {
        // One row of samples, 0.3 units above the top edge of the box, compared with the base text
        // colour.
        outside += near(At(testscene::kTextCentre, x, halfH + 0.3f), testscene::kTextColor);
    }
    EXPECT_EQ(outside, 0);
}

TEST(TestSceneWithoutGpu, RendersBlankWithTheNullRenderer) {
    World world;
    // False asks for graphics without a GPU, so this test needs no skip and runs on machines
    // without EGL as well.
    platform::HeadlessGraphics graphics(false);
    RenderSystem& render = RenderSystem::Current();
    render.SetRenderer(&graphics.GetRenderer());
    render.SetScreenSize(72, 128);
    testscene::Build(platform::StdImageCodec(), nullptr, nullptr);
    Engine::Current().loop().RunFrameAt(0.0);
    const platform::Image shot = render.ReadScreen();
    EXPECT_EQ(shot.width, 72);
    EXPECT_EQ(shot.height, 128);
    EXPECT_EQ(shot.rgba, std::vector<std::uint8_t>(72 * 128 * 4, 0));
    EXPECT_GT(graphics.GetRenderer().Stats().drawCalls, 0u) << "the scene was still walked";
    // graphics is destroyed before world here, so the render system has to let go of its renderer
    // first.
    render.SetRenderer(nullptr);
}

}  // namespace
