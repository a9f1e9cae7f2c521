/*
 * Drives a VideoPlayer by hand with Advance and checks which clip frame its texture holds. Open
 * takes the clip bytes, a following Advance completes the preparation, and later steps move the
 * clip by the given seconds. The backend runs in lockstep, so the results can be checked right
 * after each step without waiting. Failures are collected twice, from the engine's error sink and
 * from the player's own callback, so the tests can compare the two.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/video/VideoBackend.h"
#include "platform/ffmpeg/FfmpegVideoCodec.h"
#include "tests/engine/video/VideoClipFiles.h"

namespace {

using engine::video::VideoPlayer;
using video_test::ClipBytes;

constexpr double kFrame = 1.0 / 30.0;

// A player in lockstep on the FFmpeg codec, its callbacks and the error lines recorded.
class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() {
        auto& backend = engine::video::VideoBackend::Current();
        // Outlives every World: a worker may still be opening a clip as a test ends.
        static const platform::FfmpegVideoCodec codec;
        // Set again for each test, because the last test clears the codec through this same
        // accessor.
        backend.codec = &codec;
        backend.lockstep = true;
        world.Service<engine::ErrorSink>().write = [this](std::string_view line) {
            errors.emplace_back(line);
        };
        player = engine::Node::Create("clip")->AddComponent<VideoPlayer>();
        player->prepareCompleted = VideoPlayer::Handler::Keyed(this, [this](VideoPlayer* p) {
            EXPECT_EQ(p, player);
            ++prepared;
        });
        player->errorReceived = VideoPlayer::ErrorHandler::Keyed(
            this, [this](VideoPlayer*, const std::string& e) { reported.push_back(e); });
    }

    // A copy, so a picture taken now can be compared after the texture has been painted again.
    std::vector<std::uint8_t> Pixels() const { return player->texture()->pixels(); }

    // Distinct colours over a coarse grid: a blank or flat frame has one or two.
    std::size_t Colours() const {
        // One sample each 16 pixels: a 720 x 1280 frame gives 45 x 80 = 3600 samples, each packed
        // into one 32-bit key.
        std::set<std::uint32_t> seen;
        const auto& texture = *player->texture();
        for (int y = 0; y < texture.height(); y += 16) {
            for (int x = 0; x < texture.width(); x += 16) {
                const engine::Color32 c = texture.GetPixel(x, y);
                seen.insert((std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) |
                            (std::uint32_t{c.b} << 8) | c.a);
            }
        }
        return seen.size();
    }

    engine::World world;
    VideoPlayer* player = nullptr;
    int prepared = 0;
    std::vector<std::string> reported;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PreparesWithTheFirstFrameInTheTexture) {
    engine::ui::RawImage* image = player->node()->AddComponent<engine::ui::RawImage>();
    player->targetImage = image;
    // Open returning true means the clip was accepted, not that it is ready: isPrepared stays
    // false until the player is advanced.
    ASSERT_TRUE(player->Open(ClipBytes(1), "clip1"));
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(prepared, 0);

    // A step of zero seconds lets the preparation finish without moving the clip on.
    player->Advance(0.0);
    ASSERT_TRUE(player->isPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(image->texture, player->texture());
    EXPECT_EQ(player->texture()->width(), 720);
    EXPECT_EQ(player->texture()->height(), 1280);
    EXPECT_GT(Colours(), 8u) << "the first frame is blank";
    EXPECT_EQ(player->texture()->GetPixel(360, 640).a, 255);
    player->Advance(kFrame);
    EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, FramesFollowEngineTimeAndTheClipLoops) {
    ASSERT_TRUE(player->Open(ClipBytes(1), "clip1"));
    player->Advance(0.0);
    const std::vector<std::uint8_t> first = Pixels();

    // Half a frame on shows the same frame; the rest of it shows the next.
    player->Advance(kFrame * 0.5);
    EXPECT_EQ(player->framesShown(), 1);
    // The extra microsecond carries the sum past 1/30, so rounding cannot leave it just short of
    // the second frame.
    player->Advance(kFrame * 0.5 + 1e-6);
    EXPECT_EQ(player->framesShown(), 2);
    EXPECT_NEAR(player->frameTime(), kFrame, 1e-6);

    // A long frame skips to the newest due frame; the tap has painted by then.
    player->Advance(1.5);
    // The clip is now at about 1.533 s. Some 45 frames fell due in this step, yet the count below
    // rises by one, since the skipped frames are not shown.
    EXPECT_NEAR(player->frameTime(), 1.5 + kFrame, kFrame);
    EXPECT_EQ(player->framesShown(), 3);
    EXPECT_NE(Pixels(), first);

    // Three seconds in, the clip starts over at its first frame.
    player->Advance(3.0 + 1e-3 - player->time());
    EXPECT_NEAR(player->frameTime(), 3.0, 1e-6);
    EXPECT_EQ(Pixels(), first);
    EXPECT_TRUE(player->worker() != nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, AClipThatDoesNotLoopStopsOnItsLastFrame) {
    player->isLooping = false;
    ASSERT_TRUE(player->Open(ClipBytes(3), "clip3"));
    player->Advance(0.0);
    // Five seconds is well past the end of a 90-frame clip. The last frame, timed 89/30, stays,
    // the worker is gone, and reaching the end does not count as a failure.
    player->Advance(5.0);
    EXPECT_NEAR(player->frameTime(), 89.0 / 30.0, 1e-6);
    EXPECT_EQ(player->worker(), nullptr);
    EXPECT_FALSE(player->failed());
}

TEST_F(VideoPlayerTest, ABrokenClipIsLoggedByNameAndNeverPrepares) {
    std::vector<std::uint8_t> cut = ClipBytes(4);
    cut.resize(cut.size() / 3);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"http://clips/cut.mp4", cut},
                 {"http://clips/text.mp4", {'n', 'o', 't', ' ', 'a', ' ', 'c', 'l', 'i', 'p'}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same player, so what the first one recorded must go before the second
        // is counted.
        errors.clear();
        reported.clear();
        // The result of Open is left unchecked here; the state after the following steps is what
        // counts.
        player->Open(c.bytes, c.name);
        player->Advance(0.0);
        // A second step after the failure must not log the error again: one line is expected in
        // all.
        player->Advance(1.0);
        EXPECT_FALSE(player->isPrepared());
        EXPECT_TRUE(player->failed());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
        // The callback receives the very text that went to the log.
        EXPECT_EQ(reported, errors);
    }
    EXPECT_EQ(prepared, 0);
}

TEST_F(VideoPlayerTest, WithoutACodecNothingPlaysAndTheLogSaysWhy) {
    engine::video::VideoBackend::Current().codec = nullptr;
    // Without a codec Open itself returns false, and the later Advance must neither prepare
    // anything nor add a second line.
    EXPECT_FALSE(player->Open(ClipBytes(1), "clip1"));
    player->Advance(0.0);
    EXPECT_FALSE(player->isPrepared());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no video codec"), std::string::npos) << errors[0];
}

}  // namespace
