/*
 * Drives AudioMgr on a headless host and compares two views of each sound: what the recording
 * device was told, and which playbacks and idle voices the manager lists. Tests start sounds by
 * path, move the host's clock, and read both sides. The timing checks rest on the generated clips,
 * whose lengths follow from their sample counts, and step to just before and just after the
 * expected end.
 */
#include "game/framework/audio/AudioMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/assets/AssetRoots.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/utils/Log.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/engine/assets/AssetTestFiles.h"

using engine::Action;
using Tye = GlobalEnum::GameAudioTye;

namespace {

// Completion handlers for the tests. OnEnd keeps the fixed-step time of each call, so a test can
// check how often and when a sound ended; Throw plays the part of a handler that fails.
struct Ends {
    std::vector<double> at;
    void OnEnd() { at.push_back(engine::Time::Current().fixedTime); }
    void Throw() { throw std::runtime_error("handler broke"); }
};

// A World on the headless host whose "Audio/" folder holds clips of known lengths.
class AudioMgrTest : public ::testing::Test {
protected:
    // The length of a clip is its sample count over its rate, so 16000 samples at 8000 per second
    // last 2 s. The end times expected in the tests depend on these numbers.
    AudioMgrTest() {
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        engine::AssetRoots::Current().SetAssetsDirectory(files.root());
        files.Write("audio/One.wav", assettest::Wav(8000, 1, 8000));    // 1 s
        files.Write("audio/Two.wav", assettest::Wav(8000, 1, 16000));   // 2 s
        files.Write("audio/BGM1.wav", assettest::Wav(8000, 1, 24000));  // 3 s
    }

    // Matches whole log entries, so the clip needs its extension. The folder is spelled as on
    // disk, in lower case, although the tests play "Audio/...".
    int Plays(const std::string& clip) const {
        return static_cast<int>(std::count(device.log.begin(), device.log.end(),
                                           "play " + files.root() + "/audio/" + clip));
    }
    // Takes the entry with the highest id, which the tests treat as the latest voice made. At
    // least one voice must exist, because rbegin of an empty map cannot be dereferenced.
    const platform::RecordingAudio::Voice& LastVoice() const {
        return device.voices.rbegin()->second;
    }

    // The order of these members matters. The World comes first because the host is built from the
    // current engine, device refers into the host, and onEnd binds the address of ends.
    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    LogCapture log;
    assettest::TempAssets files;
    platform::RecordingAudio& device = host.recordingAudio();
    AudioMgr& audio = *AudioMgr::Instance();
    Ends ends;
    Action onEnd = Action::Bind<&Ends::OnEnd>(&ends);
};

}  // namespace

// Play is given no sound type, so the loop flag is what tells music from effects here.
TEST_F(AudioMgrTest, MusicSwitchedOffRefusesLoopsButNotEffects) {
    audio.PauceAllAudioByType(Tye::BGM);
    audio.Play("Audio/BGM1", true, GlobalConfig::AudioBgmVolume);
    audio.Play("Audio/One", false, GlobalConfig::AudioEffectVolume);
    EXPECT_EQ(Plays("BGM1.wav"), 0);
    EXPECT_EQ(Plays("One.wav"), 1);
    EXPECT_FLOAT_EQ(LastVoice().volume, 0.7f);
    EXPECT_FALSE(LastVoice().loop);

    // Effects switched off: the other way round. All paused: nothing at all.
    audio.ResumeAllAudioByType(Tye::BGM);
    // The play counts add up over the whole test: One.wav stays at 1 from the first half, while
    // BGM1.wav goes from 0 to 1.
    audio.PauceAllAudioByType(Tye::Effect);
    audio.Play("Audio/BGM1", true, GlobalConfig::AudioBgmVolume);
    audio.Play("Audio/One", false, GlobalConfig::AudioEffectVolume);
    EXPECT_EQ(Plays("BGM1.wav"), 1);
    EXPECT_EQ(Plays("One.wav"), 1);
    audio.ResumeAllAudioByType(Tye::Effect);
    audio.PauceAll();
    audio.Play("Audio/BGM1", true, 0.6f);
    audio.Play("Audio/One", false, 0.7f);
    EXPECT_EQ(Plays("BGM1.wav"), 1);
    EXPECT_EQ(Plays("One.wav"), 1);
}

// The two steps stop at 0.98 s and 1.02 s, either side of the 1 s clip. The tolerance leaves room
// for an end that falls on a fixed step rather than exactly at 1 s.
TEST_F(AudioMgrTest, OneShotCompletionRunsOnceAtTheClipLength) {
    audio.Play("Audio/One", false, 0.7f, onEnd);
    host.Advance(0.98);
    EXPECT_TRUE(ends.at.empty());
    host.Advance(0.04);
    ASSERT_EQ(ends.at.size(), 1u);
    EXPECT_NEAR(ends.at[0], 1.0, 0.021);
    host.Advance(5.0);
    EXPECT_EQ(ends.at.size(), 1u);
    // The voice is idle again and the playback left its clip's list.
    EXPECT_EQ(audio.freeAudioSources().size(), 1u);
    EXPECT_TRUE(audio.audioToAudioDatas().at(audio.FindClip("Audio/One")).empty());
}

// Half of the clip is played by 0.5 s, the pause holds it until 10.5 s, and the other half ends at
// 11.0 s. The checks fall at 10.98 s and 11.02 s.
TEST_F(AudioMgrTest, PausingHalfwayDelaysTheCompletionByThePause) {
    audio.Play("Audio/One", false, 0.7f, onEnd);
    host.Advance(0.5);
    audio.Pauce("Audio/One");
    EXPECT_TRUE(LastVoice().paused);
    host.Advance(10.0);
    EXPECT_TRUE(ends.at.empty());
    audio.Resume("Audio/One");
    EXPECT_FALSE(LastVoice().paused);
    host.Advance(0.48);
    EXPECT_TRUE(ends.at.empty());
    host.Advance(0.04);
    ASSERT_EQ(ends.at.size(), 1u);
    EXPECT_NEAR(ends.at[0], 11.0, 0.021);
    // Pausing twice or resuming a running sound does not disturb the timer.
    audio.Play("Audio/One", false, 0.7f, onEnd);
    // No time passes before this second pause, so the full 1 s is still due after the 2 s wait,
    // and 1.02 s is enough to finish it.
    audio.Resume("Audio/One");
    audio.Pauce("Audio/One");
    audio.Pauce("Audio/One");
    host.Advance(2.0);
    audio.Resume("Audio/One");
    host.Advance(1.02);
    EXPECT_EQ(ends.at.size(), 2u);
}

TEST_F(AudioMgrTest, OverlappingPlaysUseTwoVoicesThatBothGoIdle) {
    audio.Play("Audio/One", false, 0.7f);
    host.Advance(0.5);
    audio.Play("Audio/One", false, 0.7f);
    EXPECT_EQ(audio.voicesMade(), 2);
    EXPECT_EQ(audio.audioToAudioDatas().at(audio.FindClip("Audio/One")).size(), 2u);
    host.Advance(1.1);
    EXPECT_EQ(audio.freeAudioSources().size(), 2u);
    // Idle voices are reused before new ones are made.
    audio.Play("Audio/Two", false, 0.7f);
    EXPECT_EQ(audio.voicesMade(), 2);
    EXPECT_EQ(audio.freeAudioSources().size(), 1u);
}

TEST_F(AudioMgrTest, ResumingMusicResumesItAndAllowsNewMusic) {
    audio.Play("Audio/BGM1", true, 0.6f);
    audio.Play("Audio/One", false, 0.7f, onEnd);
    // Kept by id, because LastVoice now gives the effect that was started second.
    const platform::VoiceId music = device.voices.begin()->first;
    audio.PauceAllAudioByType(Tye::BGM);
    EXPECT_TRUE(device.voices.at(music).paused);
    EXPECT_FALSE(LastVoice().paused);  // the effect goes on
    host.Advance(1.02);
    EXPECT_EQ(ends.at.size(), 1u);

    audio.ResumeAllAudioByType(Tye::BGM);
    EXPECT_FALSE(device.voices.at(music).paused);
    EXPECT_TRUE(device.voices.at(music).loop);
    audio.Play("Audio/BGM1", true, 0.6f);
    EXPECT_EQ(Plays("BGM1.wav"), 2);
    // Music has no end timer: it is still listed long after its length.
    host.Advance(10.0);
    EXPECT_EQ(audio.audioToAudioDatas().at(audio.FindClip("Audio/BGM1")).size(), 2u);
}

// The pause comes before any time has passed, so 5 s would be ample for the 1 s effect to end if
// its timer still ran. After ResumeAll it needs its whole length again.
TEST_F(AudioMgrTest, PauseAllHoldsEveryEndTimerUntilResumeAll) {
    audio.Play("Audio/One", false, 0.7f, onEnd);
    audio.Play("Audio/BGM1", true, 0.6f);
    audio.PauceAll();
    for (const auto& [id, voice] : device.voices) {
        EXPECT_TRUE(voice.paused) << id;
    }
    host.Advance(5.0);
    EXPECT_TRUE(ends.at.empty());
    audio.ResumeAll();
    EXPECT_FALSE(audio.pauceAll);
    host.Advance(1.02);
    EXPECT_EQ(ends.at.size(), 1u);
}

TEST_F(AudioMgrTest, StoppedSoundsNeverCompleteAndLeaveReusedVoicesAlone) {
    audio.Play("Audio/One", false, 0.7f, onEnd);
    audio.Stop("Audio/One");
    EXPECT_TRUE(device.voices.rbegin()->second.stopped);
    EXPECT_EQ(audio.freeAudioSources().size(), 1u);
    // Stopped playbacks stay listed, but their timers are gone.
    EXPECT_EQ(audio.audioToAudioDatas().at(audio.FindClip("Audio/One")).size(), 1u);
    host.Advance(2.0);
    EXPECT_TRUE(ends.at.empty());

    // The voice now plays another clip; pausing the stopped one must not reach it.
    audio.Play("Audio/Two", false, 0.7f);
    // Still 1, so the clip "Two" got the voice that the stopped "One" had used.
    EXPECT_EQ(audio.voicesMade(), 1);
    audio.Pauce("Audio/One");
    EXPECT_FALSE(LastVoice().paused);
    audio.Stop("Audio/One");  // stopping again gives no second copy of the voice to the pool
    EXPECT_TRUE(audio.freeAudioSources().empty());
    audio.Play("Audio/One", false, 0.7f);
    // A new voice is needed because the pool is empty. Had the second Stop returned the voice in
    // use, this play would have taken it and the count would have stayed at 1.
    EXPECT_EQ(audio.voicesMade(), 2);
}

// Unlike Stop for a single path, which keeps the playback listed, StopAll drops the clip entries
// themselves, and both voices go back to the pool.
TEST_F(AudioMgrTest, StopAllEmptiesTheLists) {
    audio.Play("Audio/BGM1", true, 0.6f);
    audio.Play("Audio/One", false, 0.7f, onEnd);
    audio.StopAll();
    EXPECT_TRUE(audio.audioToAudioDatas().empty());
    for (const auto& [id, voice] : device.voices) {
        EXPECT_TRUE(voice.stopped) << id;
    }
    EXPECT_EQ(audio.freeAudioSources().size(), 2u);
    host.Advance(2.0);
    EXPECT_TRUE(ends.at.empty());
}

// The error list is compared as a whole, so a failed load must log exactly one error, and the
// device must hear nothing of it.
TEST_F(AudioMgrTest, UnknownPathsPlayNothingAndBrokenHandlersAreContained) {
    audio.Play("Audio/Nope", false, 0.7f, onEnd);
    EXPECT_TRUE(device.log.empty());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Audio/Nope load fail!"});

    audio.Play("Audio/One", false, 0.7f, Action::Bind<&Ends::Throw>(&ends));
    host.Advance(1.1);
    EXPECT_EQ(log.Texts(LogLevel::Error).back(), "action通知异常-->handler broke");
    EXPECT_EQ(audio.freeAudioSources().size(), 1u);  // the voice still came back
}

// Runs without the fixture, which would keep a reference to the manager that is destroyed here.
TEST(AudioMgrShutdown, PendingEndTimersDieWithTheManager) {
    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    GameLog::Current().echoToStdout = false;
    GameLog::Current().writeToFile = false;
    assettest::TempAssets files;
    engine::AssetRoots::Current().SetAssetsDirectory(files.root());
    files.Write("audio/One.wav", assettest::Wav(8000, 1, 8000));
    AudioMgr::Instance()->Play("Audio/One", false, 0.7f);
    engine::Node::Destroy(AudioMgr::Instance()->node());
    host.Advance(2.0);  // the end task would reach a freed playback
    EXPECT_EQ(AudioMgr::Instance(), nullptr);
}
