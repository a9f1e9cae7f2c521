/*
 * Renders a small scene on a real GPU and compares pixels read back from it. The deferred screen
 * tests play the same story twice, drawing each frame directly and then through
 * DeferredScreenRenderer, and require identical screenshots although the second run may skip
 * passes. Another test follows a texture whose pixels are released after upload and fetched back
 * on demand. Without a usable GPU context the tests are skipped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "apps/colorgame/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Render.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/headless/DeferredScreenRenderer.h"
#include "platform/image/ImageCodecs.h"

namespace {

using namespace engine;

constexpr int kWidth = 144;
constexpr int kHeight = 256;
constexpr int kFrames = 24;

// How the scene changes from frame to frame.
struct Story {
    const char* name;
    CameraClearFlags clear;  // after the first frame, which always clears
    bool destroyMidway;      // the moving mesh's node goes away after half the frames
};

// One World playing the story, every frame drawn or through the deferred screen; the screen
// is read after frame `readAt` (if positive) and after the last.
struct Played {
    std::vector<platform::Image> shots;
    std::uint64_t skipped = 0;
};

// Everything that changes depends on the frame number alone, so two calls with the same story and
// readAt show the same scene and their shots can be compared byte by byte.
Played Play(platform::Renderer& gpu, bool deferred, const Story& story, int readAt) {
    World world;
    platform::DeferredScreenRenderer lazy(gpu);
    RenderSystem& render = RenderSystem::Current();
    render.SetRenderer(deferred ? static_cast<platform::Renderer*>(&lazy) : &gpu);
    render.SetScreenSize(kWidth, kHeight);
    testscene::Scene scene = testscene::Build(platform::StdImageCodec(), nullptr, nullptr);
    scene.camera->orthographicSize = 12.8f;
    auto texture = std::dynamic_pointer_cast<Texture>(scene.quad->sharedMaterial()->mainTexture());
    Played run;
    for (int frame = 0; frame < kFrames; ++frame) {
        const float t = static_cast<float>(frame);
        // The node is still moved in frame 12 and destroyed later in that same frame, so from
        // frame 13 on it must not be touched.
        const bool meshGone = story.destroyMidway && frame > kFrames / 2;
        if (!meshGone) {
            scene.mesh->node()->SetLocalPosition({-3.5f + 0.3f * t, 7.0f - 0.5f * t, 0});
        }
        scene.quad->material().SetColor({1.0f, 1.0f - t / kFrames, 0.5f, 1.0f});
        // Edits the texture in frames 2, 7, 12, 17 and 22. Skipped passes therefore have texture
        // uploads between them, which the deferred run has to end up with as well.
        if (frame % 5 == 2) {
            texture->SetPixel(frame, frame, Color32{0, 0, 255, 255});
            texture->Apply();
        }
        if (story.destroyMidway && frame == kFrames / 2) {
            Node::Destroy(scene.mesh->node());
        }
        Engine::Current().loop().RunFrameAt(t / 60.0);
        // The switch waits until frame 0 has been drawn, so stories that do not clear the colour
        // still start from a known picture and not from leftovers of the previous run.
        if (frame == 0) {
            scene.camera->clearFlags = story.clear;
        }
        // A readAt of 0 matches no frame and leaves one shot at the end; 7 gives two, after frame
        // index 6 and after frame index 23.
        if (frame + 1 == readAt || frame + 1 == kFrames) {
            run.shots.push_back(render.ReadScreen());
        }
    }
    run.skipped = lazy.passesSkipped();
    // The deferred renderer is destroyed before the World, being declared after it, so the render
    // system has to let go of it here.
    render.SetRenderer(nullptr);
    return run;
}

class DeferredScreen : public ::testing::TestWithParam<Story> {
protected:
    // Skipping in SetUp also keeps the test body from running, so the body can use the renderer
    // without asking again.
    void SetUp() override {
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
    }
    platform::HeadlessGraphics graphics;
};

TEST_P(DeferredScreen, ScreenshotAfterSkippedFramesEqualsEveryFrameDrawn) {
    const Story& story = GetParam();
    for (const int readAt : {0, 7}) {
        const Played drawn = Play(graphics.GetRenderer(), false, story, readAt);
        const Played lazy = Play(graphics.GetRenderer(), true, story, readAt);
        // The loop below indexes both lists by the same number, so a difference in length has to
        // stop the test here.
        ASSERT_EQ(drawn.shots.size(), lazy.shots.size());
        for (std::size_t i = 0; i < drawn.shots.size(); ++i) {
            ASSERT_EQ(lazy.shots[i].width, kWidth);
            ASSERT_EQ(lazy.shots[i].height, kHeight);
            EXPECT_TRUE(lazy.shots[i].rgba == drawn.shots[i].rgba)
                << story.name << ": shot " << i << " (read after frame " << readAt << ")";
        }
        // A solid clear makes a frame independent of those before it, so with two reads 24 - 2 =
        // 22 passes can be left out. In the other stories old colours may show through later
        // frames, so no number is required there.
        if (story.clear == CameraClearFlags::SolidColor) {
            EXPECT_GE(lazy.skipped, static_cast<std::uint64_t>(kFrames - 2))
                << story.name << ": frames that nobody read were not drawn";
        }
    }
}

// The tests are named by index because a parameter name may hold only letters, digits and
// underscores, and the story names contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Stories, DeferredScreen,
    ::testing::Values(Story{"cleared every frame", CameraClearFlags::SolidColor, false},
                      Story{"cleared, a mesh destroyed", CameraClearFlags::SolidColor, true},
                      Story{"depth cleared only", CameraClearFlags::Depth, false},
                      Story{"never cleared, a mesh destroyed", CameraClearFlags::Nothing, true}),
    [](const ::testing::TestParamInfo<Story>& param) { return std::to_string(param.index); });

TEST(ReleasedTexturePixels, ComeBackFromTheGpuWhenAskedFor) {
    platform::HeadlessGraphics graphics;
    if (!graphics.HasGpu()) {
        GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
    }
    World world;
    RenderSystem& render = RenderSystem::Current();
    render.SetRenderer(&graphics.GetRenderer());
    render.SetScreenSize(kWidth, kHeight);
    render.SetReleaseUploadedPixels(true);
    testscene::Scene scene = testscene::Build(platform::StdImageCodec(), nullptr, nullptr);
    auto texture = std::dynamic_pointer_cast<Texture>(scene.quad->sharedMaterial()->mainTexture());
    const std::vector<std::uint8_t> original = texture->pixels();
    // A new texture made from the same image has not been edited or asked for its pixels, and
    // either of those would keep them in memory. The copy taken above is what the read-back is
    // compared with.
    auto fresh = std::make_shared<Texture>(texture->image());
    scene.quad->material().SetMainTexture(fresh);
    Engine::Current().loop().RunFrameAt(0.0);
    ASSERT_TRUE(fresh->pixelsReleased()) << "an unedited texture lets its pixels go once drawn";
    // The order of these checks matters: calling pixels() is what brings the data back, so
    // pixelsReleased() changes its answer after this line.
    EXPECT_TRUE(fresh->pixels() == original) << "read back from the GPU as they were";
    EXPECT_FALSE(fresh->pixelsReleased()) << "kept once asked for";
    fresh->SetPixel(1, 1, Color32{1, 2, 3, 4});
    fresh->Apply();
    Engine::Current().loop().RunFrameAt(1.0 / 60.0);
    EXPECT_FALSE(fresh->pixelsReleased()) << "an edited texture keeps its pixels";
    render.SetRenderer(nullptr);
}

}  // namespace
