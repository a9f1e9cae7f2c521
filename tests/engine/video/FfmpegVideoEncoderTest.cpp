/*
 * Encodes generated frames to an MP4 file and decodes that file again to compare size, rate, frame
 * count, times and colours. Frame makes the pictures, the encoder's writer stores them, and
 * ReadAll hands the finished file to the decoder as bytes. A second test covers arguments and
 * paths for which Create must throw. Both tests work in a folder that the fixture creates and
 * removes.
 */
#include "platform/ffmpeg/FfmpegVideoEncoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ffmpeg/FfmpegVideoCodec.h"

namespace {

// A fresh folder of the test's own, removed afterwards.
class FfmpegVideoEncoderTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart. Removing first clears what an
    // interrupted run with the same id may have left.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("video_encoder_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    const platform::FfmpegVideoEncoder encoder;
};

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frame i: the left half red, the right half a grey that brightens with i.
std::vector<std::uint8_t> Frame(int width, int height, int i) {
    // Filled with 255, so alpha and the red channel of the left half need no further write.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            if (x < width / 2) {
                p[1] = p[2] = 0;
            } else {
                // Frame 0 is 40 and frame 44 is 216. From i = 54 the sum reaches 256 and the cast
                // would wrap to black.
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(40 + 4 * i);
            }
        }
    }
    return rgba;
}

// Written with the encoder and read back with the project's own decoder: every frame, at its
// size and rate, in H.264, with the colours it was given.
TEST_F(FfmpegVideoEncoderTest, WritesAClipTheDecoderPlaysBackFrameForFrame) {
    const std::filesystem::path path = folder / "clip.mp4";
    constexpr int kWidth = 96;
    constexpr int kHeight = 64;
    constexpr int kFrames = 45;
    {
        // Finish must come before the file is read. The block also destroys the writer by then.
        auto writer = encoder.Create(path.string(), kWidth, kHeight, 30);
        EXPECT_EQ(writer->encoderName(), "libx264");  // Debian's libavcodec carries it
        for (int i = 0; i < kFrames; ++i) {
            writer->Write(Frame(kWidth, kHeight, i).data());
        }
        writer->Finish();
    }
    const platform::FfmpegVideoCodec codec;
    const auto stream = codec.Open(ReadAll(path), "clip.mp4");
    EXPECT_EQ(stream->width(), kWidth);
    EXPECT_EQ(stream->height(), kHeight);
    EXPECT_DOUBLE_EQ(stream->frameRate(), 30.0);
    platform::VideoFrame frame;
    int frames = 0;
    while (stream->Next(frame)) {
        EXPECT_NEAR(frame.time, frames / 30.0, 1e-6);
        // Row 32, columns 10 and 80: well away from the edge at column 48, where lossy compression
        // may blend the two halves.
        const std::uint8_t* red = &frame.rgba[(32 * kWidth + 10) * 4];
        const std::uint8_t* grey = &frame.rgba[(32 * kWidth + 80) * 4];
        EXPECT_GT(red[0], 200) << frames;
        EXPECT_LT(red[1], 40) << frames;
        // H.264 is lossy, hence the margin: frame 10 is written as 80, and 68 to 92 passes.
        EXPECT_NEAR(grey[0], 40 + 4 * frames, 12) << frames;
        ++frames;
    }
    EXPECT_EQ(frames, kFrames);
}

TEST_F(FfmpegVideoEncoderTest, RefusesOddSizesAndUnwritableFiles) {
    const std::string ok = (folder / "a.mp4").string();
    // Each call spoils one argument of an otherwise accepted set: an odd width, a zero height, a
    // zero rate.
    EXPECT_THROW(encoder.Create(ok, 95, 64, 30), platform::VideoError);
    EXPECT_THROW(encoder.Create(ok, 96, 0, 30), platform::VideoError);
    EXPECT_THROW(encoder.Create(ok, 96, 64, 0), platform::VideoError);
    // The folder "no" is not created, so size and rate are fine and opening the file is what
    // fails.
    const std::string missing = (folder / "no" / "b.mp4").string();
    try {
        encoder.Create(missing, 96, 64, 30);
        ADD_FAILURE() << "a file in a missing folder opened";
    } catch (const platform::VideoError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
}

}  // namespace
