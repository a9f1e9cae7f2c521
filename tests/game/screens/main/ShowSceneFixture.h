#pragma once
// Show mode over a real GLES renderer: a catalogue sample in the picture cache, entries of it
// painted in a given order, their snapshots, the viewer's live picture read back, and image
// comparisons against the line art and the finished picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/framework/utils/Tools.h"
#include "game/screens/main/PaintRootAdapter.h"
#include "game/screens/main/ShowMode.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace showtest {

inline constexpr int kBlocks = 123;  // the sample m002

class ShowSceneTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        engine::RenderSystem::Current().SetRenderer(&graphics.GetRenderer());
        // Only the snapshot camera's image is read; a small screen keeps the frames cheap.
        engine::RenderSystem::Current().SetScreenSize(144, 256);
        PictureLoader::Install(nullptr, &codec);
        CSaveImage::SetCodec(&codec);
        PaintRootPort::Install(std::make_unique<PaintRootAdapter>(&codec));
        CacheSample();
    }
    void TearDown() override { engine::RenderSystem::Current().SetRenderer(nullptr); }

    // Puts the sample's files in the picture cache, so no download is needed.
    static void CacheSample() {
        const std::filesystem::path cache =
            std::filesystem::path(engine::AppPaths::Current().dataDirectory) / "wx";
        std::filesystem::create_directories(cache);
        const std::string pictures = std::string(GAME_SOURCE_ROOT) + "/assets/catalogue/pictures/";
        for (const char* name : {"m002.jvg", "m002_less.jvg", "m002_di.png"}) {
            std::filesystem::copy_file(pictures + name, cache / name);
        }
    }

    // The sample with `record` painted, in that order.
    static std::unique_ptr<MainItemData> Sample(std::vector<int> record) {
        MainItemSaveData save;
        save.ContentResData.code = "m002";
        save.ContentResData.blockCount = kBlocks;
        save.ContentResData.jvg = "https://cdn.test/m002.jvg";
        save.ContentResData.less = "https://cdn.test/m002_less.jvg";
        save.ContentResData.di = "https://cdn.test/m002_di.png";
        save.prog = static_cast<float>(record.size()) / kBlocks;
        save.record = std::move(record);
        return std::make_unique<MainItemData>(save);
    }

    // Opens the entry in the game, as the player would, and leaves it: the snapshot is written
    // to its file. Returns the image written.
    std::shared_ptr<engine::Texture> PaintedSnapshot(MainItemData& entry) {
        paint->StartNewGame(&entry);
        host.Advance(1.0);
        EXPECT_TRUE(paint->isShowPaint);
        paint->SaveCamera();
        std::shared_ptr<engine::Texture> shot = paint->saveImage()->txtureSmall;
        paint->Clear();
        host.RunFrames(1);
        return shot;
    }

    // The sample painted in full, last block first so that the order of the record is not the
    // order of the file, with its snapshot and the snapshot of the sample never painted.
    struct FinishedSample {
        std::unique_ptr<MainItemData> entry;
        std::shared_ptr<engine::Texture> lineArt;
        std::shared_ptr<engine::Texture> finished;
    };
    FinishedSample PaintedInReverse() {
        FinishedSample sample;
        auto lineArtEntry = Sample({});
        sample.lineArt = PaintedSnapshot(*lineArtEntry);
        std::vector<int> record(kBlocks);
        std::iota(record.rbegin(), record.rend(), 0);
        sample.entry = Sample(record);
        sample.finished = PaintedSnapshot(*sample.entry);
        return sample;
    }

    // What the viewer's live picture shows now.
    std::shared_ptr<engine::Texture> Live() {
        auto target = paint->saveImage()->targetRenderTextureSmall;
        EXPECT_TRUE(target);
        if (!target) {
            return nullptr;
        }
        return std::shared_ptr<engine::Texture>(
            target->ReadPixels(engine::RenderSystem::Current().gpu()));
    }

    // Share of the pixels where the two images differ visibly.
    static double Differing(const engine::Texture& a, const engine::Texture& b) {
        EXPECT_EQ(a.width(), b.width());
        EXPECT_EQ(a.height(), b.height());
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                differing += Visibly(a.GetPixel(x, y), b.GetPixel(x, y)) ? 1 : 0;
            }
        }
        return static_cast<double>(differing) / (a.width() * a.height());
    }
    // Of the pixels where `finished` differs from `lineArt` (the painted ones), the share that
    // `shot` still shows as line art.
    static double StillLineArt(const engine::Texture& shot, const engine::Texture& lineArt,
                               const engine::Texture& finished) {
        int painted = 0;
        int unfilled = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (Visibly(finished.GetPixel(x, y), lineArt.GetPixel(x, y))) {
                    ++painted;
                    unfilled += Visibly(shot.GetPixel(x, y), lineArt.GetPixel(x, y)) ? 0 : 1;
                }
            }
        }
        return painted ? static_cast<double>(unfilled) / painted : 1.0;
    }
    static bool Visibly(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24;
    }

    platform::HeadlessGraphics graphics;
    platform::StdImageCodec codec;
};

}  // namespace showtest
