#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/RenderSystem.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/framework/utils/Tools.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

using Snapshot = SceneTest;

TEST_F(Snapshot, SizeAndCameraDistanceFollowThePicture) {
    struct Case {
        float w, h;
        int tw, th;
        float z;
    };
    for (const Case c : {Case{800, 800, 470, 470, -11.264f}, Case{800, 1200, 470, 705, -16.896f},
                         Case{1200, 800, 705, 470, -11.264f * 800 / 1200}}) {
        SCOPED_TRACE(c.w / c.h);
        Build(GridPicture({kRed}, 8, c.w, c.h), nullptr, false);
        CSaveImage* save = paint->saveImage();
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->node()->parent(), paint->neonRoot.Get());
        EXPECT_NEAR(save->node()->localPosition().z, c.z, 1e-4);
        ASSERT_TRUE(save->targetRenderTextureSmall);
        EXPECT_EQ(save->targetRenderTextureSmall->width(), c.tw);
        EXPECT_EQ(save->targetRenderTextureSmall->height(), c.th);
        EXPECT_EQ(save->svgCamera->targetTexture(), save->targetRenderTextureSmall);
        paint->Clear();
        EXPECT_EQ(save->node()->parent(), paint->node());
        EXPECT_FALSE(save->targetRenderTextureSmall);
        host.RunFrames(1);
    }
}

TEST_F(Snapshot, ChangedPictureIsWrittenOnceAndCentred) {
    const platform::StdImageCodec codec;
    CSaveImage::SetCodec(&codec);
    auto entry = Entry(1);
    Build(GridPicture({kRed}), entry.get());
    paint->needMustSavePic = true;  // as after a new picture's build
    const std::string file = Tools::ReplaceFileStart(entry->localSave());
    std::filesystem::remove(file);

    paint->SaveCamera();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(paint->scaleCenter);
    EXPECT_EQ(paint->saveImage()->txtureSmall->width(), 470);
    std::filesystem::remove(file);
    paint->SaveCamera();  // nothing painted since
    EXPECT_FALSE(std::filesystem::exists(file));
}

void ExpectNear(engine::Color32 got, engine::Color32 want, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(got.r, want.r, 2);
    EXPECT_NEAR(got.g, want.g, 2);
    EXPECT_NEAR(got.b, want.b, 2);
}

// One block covering the whole picture over line art of white paper with a dark ink square in
// its middle third; the snapshot is read back through a real GLES renderer.
class SnapshotPixels : public SceneTest {
protected:
    void SetUp() override {
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        engine::RenderSystem::Current().SetRenderer(&graphics.GetRenderer());
    }
    void TearDown() override { engine::RenderSystem::Current().SetRenderer(nullptr); }

    static std::shared_ptr<engine::Texture> LineArt() {
        constexpr int kSide = 30;
        auto tex = std::make_shared<engine::Texture>(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool ink = x >= 10 && x < 20 && y >= 10 && y < 20;
                tex->SetPixel(x, y, ink ? kInk : engine::Color32{255, 255, 255, 255});
            }
        }
        tex->SetFilterMode(engine::FilterMode::Point);
        tex->Apply();
        return tex;
    }

    // The snapshot of the picture, `painted` or not, as it is written for the catalogue.
    std::shared_ptr<engine::Texture> Shot(bool painted) {
        auto entry = Entry(1, painted ? std::vector<int>{0} : std::vector<int>{});
        paint->theTexture = LineArt();
        Build(GridPicture({kGreen}, 1, 90, 90), entry.get(), false);
        host.RunFrames(1);
        CSaveImage* save = paint->saveImage();
        save->saveProgImage("");  // no codec in this world: read back, nothing written
        auto shot = save->txtureSmall;
        paint->Clear();
        return shot;
    }

    static constexpr engine::Color32 kInk{40, 40, 40, 255};
    platform::HeadlessGraphics graphics;
};

TEST_F(SnapshotPixels, InkOfTheLineArtStaysOverThePaint) {
    struct Case {
        bool painted;
        engine::Color32 paper;
        engine::Color32 ink;
    };
    for (const Case c : {Case{false, {255, 255, 255, 255}, kInk},
                         Case{true, {0, 255, 0, 255}, {0, kInk.g, 0, 255}}}) {
        SCOPED_TRACE(c.painted ? "painted" : "unpainted");
        const auto shot = Shot(c.painted);
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->width(), 470);
        ExpectNear(shot->GetPixel(235, 235), c.ink, "ink");
        ExpectNear(shot->GetPixel(60, 60), c.paper, "paper");
    }
}

// The snapshot frames the blocks, so the line art's frame of ink (a quarter of each side deep)
// must run along the snapshot's edges as deep as it is drawn, whatever the aspect, and one small
// painted block in the picture's corner must land on the snapshot's corner, in the ink.
TEST_F(SnapshotPixels, LineArtFrameMeetsTheBlocksRectangle) {
    struct Case {
        const char* name;
        float w, h;
    };
    constexpr int kSide = 40;
    constexpr int kBand = 10;
    auto art = std::make_shared<engine::Texture>(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool ink = x < kBand || x >= kSide - kBand || y < kBand || y >= kSide - kBand;
            art->SetPixel(x, y, ink ? kInk : engine::Color32{255, 255, 255, 255});
        }
    }
    art->SetFilterMode(engine::FilterMode::Point);
    art->Apply();
    const engine::Color32 paper{255, 255, 255, 255};
    const engine::Color32 paintedInk{0, kInk.g, 0, 255};
    for (const Case c :
         {Case{"tall", 1800, 2700}, Case{"square", 1800, 1800}, Case{"wide", 2700, 1800}}) {
        SCOPED_TRACE(c.name);
        auto entry = Entry(1, {0});
        paint->theTexture = art;
        // The block is 0.9 of 18 or 27 units: a few per cent of a side.
        Build(GridPicture({kGreen}, 1, c.w, c.h), entry.get(), false);
        host.RunFrames(1);
        CSaveImage* save = paint->saveImage();
        save->saveProgImage("");
        const auto shot = save->txtureSmall;
        paint->Clear();
        host.RunFrames(1);
        ASSERT_TRUE(shot);
        const auto at = [&](float fx, float fy) {
            return shot->GetPixel(static_cast<int>(fx * static_cast<float>(shot->width() - 1)),
                                  static_cast<int>(fy * static_cast<float>(shot->height() - 1)));
        };
        for (const float f : {0.2f, 0.8f}) {
            ExpectNear(at(f, 0.5f), kInk, "left or right band");
            ExpectNear(at(0.5f, f), kInk, "bottom or top band");
        }
        for (const float f : {0.3f, 0.7f}) {
            ExpectNear(at(f, 0.5f), paper, "inside the left or right band");
            ExpectNear(at(0.5f, f), paper, "inside the bottom or top band");
        }
        // The block takes one corner of the snapshot; the three others are bare ink.
        int paintedCorners = 0;
        for (const float fx : {0.005f, 0.995f}) {
            for (const float fy : {0.005f, 0.995f}) {
                const engine::Color32 p = at(fx, fy);
                if (std::abs(p.r - paintedInk.r) <= 2 && std::abs(p.g - paintedInk.g) <= 2) {
                    ++paintedCorners;
                } else {
                    ExpectNear(p, kInk, "bare corner");
                }
            }
        }
        EXPECT_EQ(paintedCorners, 1);
    }
}

}  // namespace
}  // namespace scenetest
