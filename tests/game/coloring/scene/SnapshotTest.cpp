#include <gtest/gtest.h>

#include <filesystem>

#include "game/coloring/scene/CSaveImage.h"
#include "game/framework/utils/Tools.h"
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

}  // namespace
}  // namespace scenetest
