/*
 * Plays clips on SDL_mixer channels and gives each playback its own voice id. Play takes the
 * decoded clip from a cache, starts it on a channel and records the pair in two tables, voice to
 * channel and channel to voice. The other voice calls find the channel through ChannelOf and do
 * nothing for an id that is no longer mapped. When the constructor cannot open the device, Play
 * returns 0 and no voice exists.
 */
#include "platform/sdlaudio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// Clamps to 0..1, then rounds to the nearest mixer step: 0.7 gives 89.6 + 0.5, cut to 90 of 128.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlMixerAudio::SdlMixerAudio(Options options) : m_options(std::move(options)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = SDL_GetError();
        std::fprintf(stderr, "audio: %s\n", m_error.c_str());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // A failure here undoes the earlier steps itself, because the destructor returns at once while
    // m_open is false.
    if (Mix_OpenAudio(m_options.frequency, MIX_DEFAULT_FORMAT, m_options.outputChannels,
                      m_options.chunkSize) != 0) {
        m_error = Mix_GetError();
        std::fprintf(stderr, "audio: %s\n", m_error.c_str());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may open with other values than were asked for; ClipLength counts with these.
    Mix_QuerySpec(&m_frequency, &m_format, &m_outputChannels);
    // 0 marks a channel without a voice, which works because ids start at 1.
    m_channelVoice.assign(static_cast<std::size_t>(Mix_AllocateChannels(m_options.voices)), 0);
    m_open = true;
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!m_open) {
        return;
    }
    // Playback stops before the chunks are freed, since the mixer reads them while they sound.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_chunks) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::Chunk(const std::string& clip) {
    if (auto it = m_chunks.find(clip); it != m_chunks.end()) {
        return it->second;
    }
    const std::string path = (m_options.root.empty() || (!clip.empty() && clip.front() == '/'))
                                 ? clip
                                 : m_options.root + "/" + clip;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        std::fprintf(stderr, "audio: %s: %s\n", path.c_str(), Mix_GetError());
    }
    m_chunks[clip] = chunk;  // a failure is remembered too, so it is reported once
    return chunk;
}

VoiceId SdlMixerAudio::Play(const std::string& clip, float volume, bool loop) {
    if (!m_open) {
        return 0;
    }
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: double them and try once more.
        const int more = Mix_AllocateChannels(static_cast<int>(m_channelVoice.size()) * 2);
        m_channelVoice.resize(static_cast<std::size_t>(more), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            return 0;
        }
    }
    // A channel keeps its volume from one sound to the next, so it is set on every play.
    Mix_Volume(channel, MixVolume(volume));
    const VoiceId voice = m_next++;
    if (static_cast<std::size_t>(channel) >= m_channelVoice.size()) {
        m_channelVoice.resize(static_cast<std::size_t>(channel) + 1, 0);
    }
    // Drops the id that had this channel before, so a late Stop on it cannot cut off the new
    // sound. Erasing 0 does nothing.
    m_voiceChannel.erase(m_channelVoice[static_cast<std::size_t>(channel)]);
    m_channelVoice[static_cast<std::size_t>(channel)] = voice;
    m_voiceChannel[voice] = channel;
    return voice;
}

int SdlMixerAudio::ChannelOf(VoiceId voice) const {
    auto it = m_voiceChannel.find(voice);
    if (it == m_voiceChannel.end()) {
        return -1;
    }
    return it->second;
}

void SdlMixerAudio::Pause(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) {
        Mix_Pause(c);
    }
}

void SdlMixerAudio::Resume(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) {
        Mix_Resume(c);
    }
}

void SdlMixerAudio::Stop(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) {
        Mix_HaltChannel(c);
        m_voiceChannel.erase(voice);
        m_channelVoice[static_cast<std::size_t>(c)] = 0;
    }
}

void SdlMixerAudio::SetVolume(VoiceId voice, float volume) {
    if (int c = ChannelOf(voice); c >= 0) {
        Mix_Volume(c, MixVolume(volume));
    }
}

void SdlMixerAudio::SetLoop(VoiceId /*voice*/, bool /*loop*/) {}

// A paused channel still counts as playing for the mixer, hence the second question.
bool SdlMixerAudio::IsPlaying(VoiceId voice) const {
    const int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c) != 0 && Mix_Paused(c) == 0;
}

double SdlMixerAudio::ClipLength(const std::string& clip) {
    Mix_Chunk* chunk = m_open ? Chunk(clip) : nullptr;
    if (!chunk || m_frequency <= 0 || m_outputChannels <= 0) {
        return -1.0;
    }
    // With 16-bit stereo a frame is 4 bytes, so 176400 bytes are 44100 frames, or one second at
    // 44100 Hz.
    const int bytesPerSample = SDL_AUDIO_BITSIZE(m_format) / 8;
    const double frames = static_cast<double>(chunk->alen) / (bytesPerSample * m_outputChannels);
    return frames / m_frequency;
}

}  // namespace platform
