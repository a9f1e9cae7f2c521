/*
 * Checks what AudioClip::ReadInfo extracts from raw sound bytes and the length a clip derives from
 * it. WAV input is generated in memory, while Ogg input is read from the assets under
 * GAME_SOURCE_ROOT, so those files must be present. The last test cuts or alters valid sounds and
 * expects an AssetError.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/AudioClip.h"
#include "tests/engine/assets/AssetTestFiles.h"

using engine::AudioClip;
using namespace assettest;

TEST(AudioClipInfo, WavLengthComesFromItsSampleCount) {
    struct Case {
        int rate, channels, frames;
        float seconds;
    };
    // Frames count per channel: 11025 stereo frames at 22050 last 0.5 seconds, not one. Zero
    // frames are still a valid sound of length 0.
    for (Case c :
         {Case{8000, 1, 8000, 1.0f}, Case{22050, 2, 11025, 0.5f}, Case{44100, 1, 0, 0.0f}}) {
        const std::vector<std::uint8_t> bytes = Bytes(Wav(c.rate, c.channels, c.frames));
        AudioClip::Info info = AudioClip::ReadInfo(bytes);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.frames, c.frames);
        EXPECT_FLOAT_EQ(AudioClip("x", "x.wav", info).length(), c.seconds);
    }
}

TEST(AudioClipInfo, OggLengthIsTheLastGranulePosition) {
    // The game's own sounds: lengths as the encoder wrote them.
    struct Case {
        const char* file;
        double seconds;
    };
    for (Case c :
         {Case{"BGM1.ogg", 20.0}, Case{"PaintEffect.ogg", 0.449}, Case{"Clearance.ogg", 2.8}}) {
        const std::string data = ReadAll(std::string(GAME_SOURCE_ROOT) + "/assets/audio/" + c.file);
        // Stops here when the file is missing, before ReadInfo throws over empty input.
        ASSERT_FALSE(data.empty()) << c.file;
        AudioClip::Info info = AudioClip::ReadInfo(Bytes(data));
        EXPECT_EQ(info.sampleRate, 22050) << c.file;
        EXPECT_EQ(info.channels, 1) << c.file;
        // At 22050 samples per second, the tolerance of 0.01 seconds is about 220 samples.
        EXPECT_NEAR(AudioClip("x", c.file, info).length(), c.seconds, 0.01) << c.file;
    }
}

TEST(AudioClipInfo, RefusesWhatIsNotASound) {
    const std::string ogg = ReadAll(std::string(GAME_SOURCE_ROOT) + "/assets/audio/completed.ogg");
    std::string noData = Wav(8000, 1, 10).substr(0, 36);  // header without its data chunk
    std::string zeroRate = Wav(8000, 1, 10);
    // The rate sits in bytes 24 to 27, low byte first. 8000 uses only the lower two, so clearing
    // them makes the whole rate zero.
    zeroRate[24] = zeroRate[25] = 0;
    const std::vector<std::string> cases = {
        "",
        "hello, not a sound",
        ogg.substr(0, 40),               // truncated first page
        ogg.substr(0, ogg.size() - 10),  // truncated last page
        noData,
        zeroRate,
    };
    for (const std::string& c : cases) {
        EXPECT_THROW(AudioClip::ReadInfo(Bytes(c)), engine::AssetError) << c.size();
    }
}
