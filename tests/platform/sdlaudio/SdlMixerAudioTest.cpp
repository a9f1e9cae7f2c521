/*
 * Plays the game's own sound files through the mixer and checks what a voice id means over its
 * lifetime. Play returns an id, or 0 if the sound can't be started, and the other calls act on
 * that id only while its sound lasts. Channels are reused by later sounds, but ids must not be,
 * and this is what the second test is about.
 */
#include "platform/sdlaudio/SdlMixerAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::SdlMixerAudio;

namespace {

// SDL's dummy driver mixes without a sound card, so voices run as they would on a desktop.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    static SdlMixerAudio::Options Options(int voices) {
        // Must be set before the mixer is constructed, as SDL picks its audio driver when the
        // device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlMixerAudio::Options o;
        o.root = std::string(GAME_SOURCE_ROOT) + "/assets/audio";
        o.voices = voices;
        return o;
    }
};

}  // namespace

TEST_F(SdlMixerAudioTest, VoicesPlayPauseResumeAndStop) {
    SdlMixerAudio audio(Options(4));
    ASSERT_TRUE(audio.ok()) << audio.error();
    const platform::VoiceId music = audio.Play("BGM1.ogg", 0.6f, true);
    ASSERT_NE(music, 0);
    EXPECT_TRUE(audio.IsPlaying(music));
    audio.Pause(music);
    // A paused voice counts as not playing, so IsPlaying alone can't tell it from an ended one;
    // only Resume shows the difference.
    EXPECT_FALSE(audio.IsPlaying(music));
    audio.Resume(music);
    EXPECT_TRUE(audio.IsPlaying(music));
    audio.SetVolume(music, 0.2f);
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    audio.Resume(music);  // an ended voice stays ended
    EXPECT_FALSE(audio.IsPlaying(music));
}

TEST_F(SdlMixerAudioTest, OldVoicesNeverReachTheChannelsNextSound) {
    // With a single channel the second sound has to take the one the first has left.
    SdlMixerAudio audio(Options(1));
    ASSERT_TRUE(audio.ok()) << audio.error();
    const platform::VoiceId first = audio.Play("BGM1.ogg", 1.0f, true);
    audio.Stop(first);
    const platform::VoiceId second = audio.Play("PaintEffect.ogg", 1.0f, true);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    // The old id now refers to nothing; these calls must not pause or stop the sound that took
    // over its channel.
    audio.Pause(first);
    audio.Stop(first);
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_EQ(audio.Play("coin.ogg", 1.0f, false), 0);  // no such file
    // All channels busy: more are made rather than refusing the sound.
    const platform::VoiceId fourth = audio.Play("completed.ogg", 1.0f, false);
    EXPECT_NE(fourth, 0);
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_TRUE(audio.IsPlaying(fourth));
}

TEST_F(SdlMixerAudioTest, ClipLengthComesFromTheDecodedSamples) {
    SdlMixerAudio audio(Options(2));
    ASSERT_TRUE(audio.ok()) << audio.error();
    EXPECT_NEAR(audio.ClipLength("PaintEffect.ogg"), 0.449, 0.01);
    EXPECT_NEAR(audio.ClipLength("BGM1.ogg"), 20.0, 0.01);
    // A negative length marks a clip that can't be read, which no real clip can have.
    EXPECT_LT(audio.ClipLength("missing.ogg"), 0);
    EXPECT_EQ(audio.Play("missing.ogg", 1.0f, false), 0);
}
