// The colour-blind aid drawn through the GLES renderer on llvmpipe and read back.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/persistence/PlayerDataMgr.h"
#include "platform/egl/HeadlessGraphics.h"
#include "tests/game/coloring/scene/PatternSpectrum.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

// Two colours a red-green blind player may confuse, and the first again.
const std::vector<PictureColor> kColours = {
    {0.80f, 0.35f, 0.20f, 1}, {0.55f, 0.50f, 0.15f, 1}, {0.80f, 0.35f, 0.20f, 1}};

class PatternPixels : public SceneTest {
protected:
    void SetUp() override {
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        engine::RenderSystem::Current().SetRenderer(&graphics.GetRenderer());
        engine::RenderSystem::Current().SetScreenSize(kSide, kSide);
    }
    void TearDown() override {
        PlayerDataMgr::Instance().OnChangePatternAidState(false);
        engine::RenderSystem::Current().SetRenderer(nullptr);
    }

    // A picture whose blocks hold a few pattern tiles each.
    void BuildPicture() {
        Build(GridPicture(kColours, 3, 1000, 1000), nullptr, false);
        for (auto& txt : paint->layerScenes().front().objTxt) {
            txt->SetActive(false);  // the labels' ink is not the pattern's
        }
    }

    // How much ink each pixel of the middle of block `no` holds (0 to 1), drawn by the classes
    // in `mask` over white.
    std::vector<float> Ink(int no, std::uint32_t mask = 1u << PaintMaterials::kLayerNeonBlock) {
        const paintData* block = paint->FindBlock(no);
        const float x = static_cast<float>(block->no);  // one block a column
        const engine::Vector3 centre = WorldOf({x + 0.45f, 0.45f});
        const engine::Vector3 edge = WorldOf({x + 0.45f + kHalfView, 0.45f});
        camera->node()->SetLocalPosition({centre.x, centre.y, -12});
        camera->orthographic = true;
        camera->orthographicSize = edge.x - centre.x;
        camera->backgroundColor = engine::Color{1, 1, 1, 1};
        camera->cullingMask = mask;
        host.RunFrames(1);
        const platform::Image shot = engine::RenderSystem::Current().ReadScreen();
        std::vector<float> ink(static_cast<std::size_t>(kSide * kSide));
        for (std::size_t i = 0; i < ink.size(); ++i) {
            ink[i] = 1.0f - static_cast<float>(shot.rgba[i * 4 + 1]) / 255.0f;
        }
        return ink;
    }

    static double Share(const std::vector<float>& ink) {
        return std::accumulate(ink.begin(), ink.end(), 0.0) / static_cast<double>(ink.size());
    }

    static constexpr int kSide = 64;
    static constexpr float kHalfView = 0.35f;  // inside the block's 0.9 units
    platform::HeadlessGraphics graphics;
};

// With the aid on, two colours get patterns that differ however their tiles fall, while two
// blocks of one colour share theirs; painting a block clears its pattern, and the switch
// takes them all away again. The snapshot camera's class never shows them.
TEST_F(PatternPixels, TwoColoursShowDifferentPatternsThatPaintingAndTheSwitchClear) {
    ASSERT_FALSE(PlayerDataMgr::Instance().IsPatternAid()) << "off by default";
    BuildPicture();
    EXPECT_LT(Share(Ink(0)), 0.01) << "no pattern while the aid is off";
    const std::vector<float> snapshotOff = Ink(0, 1u << PaintMaterials::kLayerNeon);

    PlayerDataMgr::Instance().OnChangePatternAidState(true);
    const std::vector<float> first = Ink(0);
    const std::vector<float> second = Ink(1);
    const std::vector<float> again = Ink(2);
    EXPECT_GT(Share(first), 0.03);
    EXPECT_GT(Share(second), 0.03);
    const double apart = SpectralDistance(first, second, kSide);
    const double alike = SpectralDistance(first, again, kSide);
    EXPECT_GT(apart, 0.3);
    EXPECT_LT(alike, apart / 3);
    EXPECT_EQ(Ink(0, 1u << PaintMaterials::kLayerNeon), snapshotOff);

    ASSERT_TRUE(paint->drawNeon("1"));
    EXPECT_LT(Share(Ink(0)), 0.01) << "a painted block shows no pattern";
    EXPECT_GT(Share(Ink(1)), 0.03);

    // A picture opened with the aid on starts with its patterns.
    BuildPicture();
    EXPECT_LT(SpectralDistance(Ink(1), second, kSide), apart / 3);

    PlayerDataMgr::Instance().OnChangePatternAidState(false);
    EXPECT_LT(Share(Ink(1)), 0.01);
}

}  // namespace
}  // namespace scenetest
