#pragma once
// A voice of the audio manager: plays one clip at a time on the platform's audio device and is
// reused for later clips once idle.

#include <memory>

#include "engine/assets/AudioClip.h"
#include "platform/api/AudioDevice.h"

class AudioSource {
public:
    explicit AudioSource(platform::AudioDevice& device) : m_device(device) {}

    std::shared_ptr<engine::AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;

    // Starts the clip from its beginning (ending whatever this voice played before).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    // The device's voice for the current playback; 0 when none.
    platform::VoiceId voice() const { return m_voice; }

private:
    platform::AudioDevice& m_device;
    platform::VoiceId m_voice = 0;
};
