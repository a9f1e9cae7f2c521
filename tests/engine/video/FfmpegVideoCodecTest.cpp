/*
 * Runs the FFmpeg codec over committed clips and over damaged bytes. The first test pulls frames
 * from one stream until Next returns false, checking size, rate and timing, and then rewinds that
 * same stream. The second opens each bad input on one shared codec and expects a VideoError whose
 * text carries the name passed to Open.
 */
#include "platform/ffmpeg/FfmpegVideoCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/video/VideoClipFiles.h"

namespace {

using video_test::ClipBytes;

TEST(FfmpegVideoCodecTest, DecodesEveryFrameOfAClipInOrderAndRewinds) {
    const platform::FfmpegVideoCodec codec;
    const auto stream = codec.Open(ClipBytes(1), "clip1");
    EXPECT_EQ(stream->width(), 720);
    EXPECT_EQ(stream->height(), 1280);
    EXPECT_DOUBLE_EQ(stream->frameRate(), 30.0);
    platform::VideoFrame frame;
    int frames = 0;
    // Below zero, so that the first frame, timed 0, passes the strictly-greater check.
    double last = -1.0;
    while (stream->Next(frame)) {
        EXPECT_GT(frame.time, last);
        last = frame.time;
        ++frames;
    }
    EXPECT_EQ(frames, 90);
    // Ninety frames at 30 a second are timed 0/30 to 89/30, so the last starts near 2.967 s and
    // not at 3.
    EXPECT_NEAR(last, 89.0 / 30.0, 1e-6);
    // Four bytes a pixel with no row padding.
    ASSERT_EQ(frame.rgba.size(), 720u * 1280u * 4u);

    stream->Rewind();
    ASSERT_TRUE(stream->Next(frame));
    EXPECT_DOUBLE_EQ(frame.time, 0.0);
}

// Outside bytes that are not a whole clip are refused with the clip's name and what is wrong.
TEST(FfmpegVideoCodecTest, RefusesWhatIsNotAWholeClip) {
    const std::vector<std::uint8_t> clip = ClipBytes(2);
    std::vector<std::uint8_t> noise(4096);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // The cast wraps modulo 256 (7, 138, 13, ...), which gives the same noise on each run.
        noise[i] = static_cast<std::uint8_t>(i * 131u + 7u);
    }
    std::vector<std::uint8_t> headless = clip;
    std::fill(headless.begin(), headless.begin() + 64, std::uint8_t{0});
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "is empty"},
        {"noise", noise, "is not a video file"},
        {"half", {clip.begin(), clip.begin() + static_cast<long>(clip.size() / 2)}, "cut short"},
        {"no header", headless, "clip no header"},
    };
    const platform::FfmpegVideoCodec codec;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            codec.Open(c.bytes, c.name);
            ADD_FAILURE() << "opened";
        } catch (const platform::VideoError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
    }
}

}  // namespace
