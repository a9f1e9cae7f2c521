#pragma once
// Sound output: clips by name played on voices that can be paused, resumed, stopped, looped.

#include <string>

namespace platform {

using VoiceId = int;  // 0 is never a valid voice

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip (a path under the audio assets); returns 0 when it cannot be played.
    virtual VoiceId Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace platform
