/*
 * Keeps a text log of the audio calls made to it and a small state record for each voice, without
 * playing any sound. Play creates the record, the other calls look it up by id, and IsPlaying
 * answers from its flags.
 */
#include "platform/headless/Fakes.h"

#include <cstdio>

namespace platform {

namespace {
// The %g format drops trailing zeros, so 1.0f is logged as "1" and 0.5f as "0.5".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

RecordingAudio::Voice* RecordingAudio::Find(VoiceId voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

VoiceId RecordingAudio::Play(const std::string& clip, float volume, bool loop) {
    VoiceId id = m_next++;
    voices[id] = Voice{clip, volume, loop, true, false, false};
    log.push_back("play " + clip);
    return id;
}

void RecordingAudio::Pause(VoiceId voice) {
    // Logged before the lookup, so a call with an unknown voice still leaves a line but changes no
    // state.
    log.push_back("pause " + std::to_string(voice));
    if (Voice* v = Find(voice)) {
        v->paused = true;
    }
}

void RecordingAudio::Resume(VoiceId voice) {
    log.push_back("resume " + std::to_string(voice));
    if (Voice* v = Find(voice)) {
        v->paused = false;
    }
}

void RecordingAudio::Stop(VoiceId voice) {
    log.push_back("stop " + std::to_string(voice));
    if (Voice* v = Find(voice)) {
        // The record stays in the map. Resume clears only the paused flag, so a stopped voice does
        // not play again.
        v->playing = false;
        v->stopped = true;
    }
}

void RecordingAudio::SetVolume(VoiceId voice, float volume) {
    log.push_back("volume " + std::to_string(voice) + " " + Num(volume));
    if (Voice* v = Find(voice)) {
        v->volume = volume;
    }
}

void RecordingAudio::SetLoop(VoiceId voice, bool loop) {
    log.push_back("loop " + std::to_string(voice) + (loop ? " on" : " off"));
    if (Voice* v = Find(voice)) {
        v->loop = loop;
    }
}

bool RecordingAudio::IsPlaying(VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.playing && !it->second.paused;
}

}  // namespace platform
