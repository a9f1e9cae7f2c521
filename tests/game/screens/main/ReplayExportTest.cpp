// The replay saved as a video: exported from a real GLES scene over a catalogue sample, then
// decoded back with the project's own decoder and compared with the line art and the snapshot.
#include "game/screens/main/ReplayExport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/framework/utils/Log.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/ui/UIManager.h"
#include "platform/ffmpeg/FfmpegVideoCodec.h"
#include "platform/ffmpeg/FfmpegVideoEncoder.h"
#include "tests/game/screens/main/ShowSceneFixture.h"

namespace {

using showtest::kBlocks;

// The frames of a clip, decoded.
struct Decoded {
    double fps = 0;
    std::vector<platform::VideoFrame> frames;
    double duration() const { return frames.empty() ? 0 : frames.back().time + 1.0 / fps; }
};

class ReplayExportTest : public showtest::ShowSceneTest {
protected:
    void SetUp() override {
        ShowSceneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ReplayExport::SetEncoder(&encoder);
    }

    // Shows the entry, exports its replay and waits for the file; the worker is waited on with
    // a bounded join, the game frames run on the virtual clock.
    void ExportAndWait(MainItemData& entry) {
        ShowMode::Current().ContinueGame(&entry, GlobalEnum::PicSence::Main);
        host.Advance(0.2);
        ASSERT_TRUE(ShowMode::Current().replaying());
        ReplayExport& exporter = ReplayExport::Current();
        ASSERT_TRUE(exporter.Export(&entry));
        EXPECT_FALSE(exporter.Export(&entry));  // one at a time
        EXPECT_FALSE(ShowMode::Current().replaying());
        for (int frame = 0; frame < 1000 && exporter.running(); ++frame) {
            host.RunFrames(1);
            ASSERT_TRUE(exporter.WaitForWorker(std::chrono::seconds(60)));
        }
        ASSERT_FALSE(exporter.running());
        ASSERT_TRUE(exporter.lastOk()) << exporter.lastError();
        EXPECT_TRUE(ShowMode::Current().replaying());  // the viewer's replay goes on
        std::printf(
            "[ export ] %zu blocks: main-thread time a frame %.1f ms mean, %.1f ms at most\n",
            entry.Record().size(), exporter.meanTick().count() / 1e6,
            exporter.longestTick().count() / 1e6);
    }

    static Decoded Decode(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
        const platform::FfmpegVideoCodec codec;
        const auto stream = codec.Open(std::move(bytes), path);
        Decoded clip;
        clip.fps = stream->frameRate();
        platform::VideoFrame frame;
        while (stream->Next(frame)) {
            clip.frames.push_back(frame);
        }
        return clip;
    }

    // A decoded frame as a texture the size of `like` (whose odd last column or row the video
    // drops is taken from `like`).
    static std::unique_ptr<engine::Texture> AsTexture(const platform::VideoFrame& frame,
                                                      const engine::Texture& like) {
        auto out = std::make_unique<engine::Texture>(
            platform::Image{like.width(), like.height(), like.image().rgba});
        out->SetPixels(0, 0, frame.width, frame.height, frame.rgba);
        return out;
    }

    // The mean difference of the colour channels, 0 to 255.
    static double MeanDifference(const engine::Texture& a, const engine::Texture& b) {
        const std::vector<std::uint8_t>& pa = a.image().rgba;
        const std::vector<std::uint8_t>& pb = b.image().rgba;
        EXPECT_EQ(pa.size(), pb.size());
        double sum = 0;
        std::size_t channels = 0;
        for (std::size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
            if (i % 4 != 3) {
                sum += std::abs(pa[i] - pb[i]);
                ++channels;
            }
        }
        return channels ? sum / static_cast<double>(channels) : 255.0;
    }

    platform::FfmpegVideoEncoder encoder;
};

TEST_F(ReplayExportTest, VideoFillsTheLineArtInPaintedOrderAndEndsOnTheSnapshot) {
    const auto [entry, lineArt, finished] = PaintedInReverse();
    ASSERT_TRUE(lineArt && finished);

    const auto start = std::chrono::steady_clock::now();
    ExportAndWait(*entry);
    std::printf("[ export ] %d blocks exported in %.2f s\n", kBlocks,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    const std::string path = Tools::ReplaceFileStart(ReplayExport::VideoPath(*entry));
    EXPECT_EQ(std::filesystem::path(path).parent_path(),
              std::filesystem::path(Tools::ReplaceFileStart(entry->localHhdPhoto())).parent_path());
    const Decoded clip = Decode(path);
    ASSERT_FALSE(clip.frames.empty());
    EXPECT_DOUBLE_EQ(clip.fps, 30.0);
    EXPECT_EQ(static_cast<int>(clip.frames.size()),
              ReplayExport::FillFrames(kBlocks) + ReplayExport::kHoldFrames);
    EXPECT_GE(clip.duration(), 6.0 - 1e-6);
    EXPECT_LE(clip.duration(), 10.0 + 1e-6);
    EXPECT_EQ(clip.frames.front().width, finished->width() & ~1);
    EXPECT_EQ(clip.frames.front().height, finished->height() & ~1);

    const auto first = AsTexture(clip.frames.front(), *finished);
    const auto middle = AsTexture(clip.frames[clip.frames.size() / 2], *finished);
    const auto last = AsTexture(clip.frames.back(), *finished);
    EXPECT_GT(StillLineArt(*first, *lineArt, *finished), 0.9);
    EXPECT_LT(MeanDifference(*first, *lineArt), 8.0);
    EXPECT_GT(MeanDifference(*first, *finished), 50.0);
    const double midUnfilled = StillLineArt(*middle, *lineArt, *finished);
    EXPECT_GT(midUnfilled, 0.1);
    EXPECT_LT(midUnfilled, 0.9);
    // The clip is lossy (its colour at half resolution) and draws the reduced picture file, so
    // the outlines' pixels differ a little.
    EXPECT_LT(Differing(*last, *finished), 0.1);
    EXPECT_LT(MeanDifference(*last, *finished), 10.0);
    // The last second holds the finished picture.
    const auto holdStart =
        AsTexture(clip.frames[clip.frames.size() - ReplayExport::kHoldFrames], *finished);
    EXPECT_LT(Differing(*holdStart, *last), 0.01);
}

TEST_F(ReplayExportTest, OneBlockLastsAsLongAsTheShortestClip) {
    auto entry = Sample({7});
    PaintedSnapshot(*entry);
    ExportAndWait(*entry);
    const Decoded clip = Decode(Tools::ReplaceFileStart(ReplayExport::VideoPath(*entry)));
    EXPECT_NEAR(clip.duration(), 6.0, 1e-6);
}

TEST_F(ReplayExportTest, TheViewersButtonIsOffWhileItRunsAndClosingThePictureCancelsIt) {
    auto entry = Sample({1, 2, 3});
    PaintedSnapshot(*entry);
    ShowMode::Current().ContinueGame(entry.get(), GlobalEnum::PicSence::Main);
    host.Advance(0.2);
    PicShowPanel* viewer = UIManager::Instance()->GetPanel<PicShowPanel>();
    ASSERT_TRUE(viewer && viewer->isOpen());
    auto* ctrl = dynamic_cast<PicShowPanelCtrl*>(viewer->mCtrlBase.Get());
    ASSERT_TRUE(ctrl);
    EXPECT_FALSE(ctrl->ExportProgress->activeSelf());
    viewer->OnVideoBtnClick();
    ASSERT_TRUE(ReplayExport::Current().running());
    host.RunFrames(3);
    // While it runs the button is off and the progress shows over the picture.
    EXPECT_FALSE(ctrl->VideoBtn->interactable());
    EXPECT_TRUE(ctrl->ExportProgress->activeSelf());
    EXPECT_FALSE(ReplayExport::Current().Export(entry.get()));
    const LogCapture log;
    ShowMode::Current().ClearScene();
    for (int frame = 0; frame < 10 && ReplayExport::Current().running(); ++frame) {
        host.RunFrames(1);
        ASSERT_TRUE(ReplayExport::Current().WaitForWorker(std::chrono::seconds(60)));
    }
    EXPECT_FALSE(ReplayExport::Current().running());
    EXPECT_FALSE(ReplayExport::Current().lastOk());
    EXPECT_FALSE(std::filesystem::exists(Tools::ReplaceFileStart(ReplayExport::VideoPath(*entry))));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << "leaving the picture is no failure";
    host.RunFrames(1);
    EXPECT_TRUE(ctrl->VideoBtn->interactable());
    EXPECT_FALSE(ctrl->ExportProgress->activeSelf());
}

// Whatever the block count, 6 to 10 seconds: the first frame shows nothing painted, the last
// everything, and the blocks shown never go back.
TEST(ReplayExportPlan, EveryBlockCountGivesSixToTenSecondsFilledEvenly) {
    for (const std::size_t blocks : {0u, 1u, 2u, 30u, 59u, 60u, 123u, 1000u, 250000u}) {
        const int fill = ReplayExport::FillFrames(blocks);
        const double seconds =
            static_cast<double>(fill + ReplayExport::kHoldFrames) / ReplayExport::kFps;
        EXPECT_GE(seconds, 6.0) << blocks;
        EXPECT_LE(seconds, 10.0) << blocks;
        EXPECT_EQ(ReplayExport::BlocksShown(0, fill, blocks), 0u) << blocks;
        EXPECT_EQ(ReplayExport::BlocksShown(fill - 1, fill, blocks), blocks) << blocks;
        std::size_t before = 0;
        std::size_t largestStep = 0;
        for (int f = 0; f < fill; ++f) {
            const std::size_t shown = ReplayExport::BlocksShown(f, fill, blocks);
            ASSERT_GE(shown, before) << blocks << " frame " << f;
            largestStep = std::max(largestStep, shown - before);
            before = shown;
        }
        // Evenly spread: no frame jumps by more than its share (rounded up).
        EXPECT_LE(largestStep, blocks / static_cast<std::size_t>(fill - 1) + 1) << blocks;
    }
}

}  // namespace
