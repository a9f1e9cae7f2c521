#pragma once
// The desktop's audio device over SDL_mixer: its channels are the voices. Clips (Ogg Vorbis or
// WAV files) are decoded once and kept; relative clip paths are taken from a root folder. A
// voice id names one playback, so an old id never reaches the channel's next sound.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/AudioDevice.h"

struct Mix_Chunk;

namespace platform {

class SdlMixerAudio final : public AudioDevice {
public:
    struct Options {
        int frequency = 44100;
        int outputChannels = 2;
        int chunkSize = 1024;
        int voices = 16;   // mixing channels to start with; more are added when all are busy
        std::string root;  // folder for relative clip paths
    };

    SdlMixerAudio() : SdlMixerAudio(Options{}) {}
    explicit SdlMixerAudio(Options options);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // False when no audio output could be opened; every Play then gives 0.
    bool ok() const { return m_open; }
    const std::string& error() const { return m_error; }

    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    // SDL_mixer fixes the loop count when a sound starts: a change applies to the next play
    // of this voice's clip only if it is started again.
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;

    // Seconds of a clip as decoded for the output (its sample count over the output rate);
    // negative when it cannot be loaded.
    double ClipLength(const std::string& clip);

private:
    Mix_Chunk* Chunk(const std::string& clip);
    // The channel playing this voice, or -1 when the voice has ended or was replaced.
    int ChannelOf(VoiceId voice) const;

    Options m_options;
    bool m_open = false;
    std::string m_error;
    int m_frequency = 0;
    int m_outputChannels = 0;
    unsigned short m_format = 0;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<VoiceId, int> m_voiceChannel;
    std::vector<VoiceId> m_channelVoice;  // per channel: the voice it plays last
    VoiceId m_next = 1;
};

}  // namespace platform
