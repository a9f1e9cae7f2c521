/*
 * Drives one device voice at a time. m_voice is 0 while nothing is started, and pausing, resuming
 * or stopping then does nothing.
 */
#include "game/framework/audio/AudioSource.h"

void AudioSource::Play() {
    if (m_voice != 0) {
        m_device.Stop(m_voice);
        m_voice = 0;
    }
    // Without a clip the previous sound has still been ended and the voice stays 0.
    if (clip) {
        m_voice = m_device.Play(clip->file(), volume, loop);
    }
}

void AudioSource::Pause() {
    if (m_voice != 0) {
        m_device.Pause(m_voice);
    }
}

void AudioSource::UnPause() {
    if (m_voice != 0) {
        m_device.Resume(m_voice);
    }
}

void AudioSource::Stop() {
    if (m_voice != 0) {
        m_device.Stop(m_voice);
        m_voice = 0;
    }
}

bool AudioSource::isPlaying() const {
    return m_voice != 0 && m_device.IsPlaying(m_voice);
}
