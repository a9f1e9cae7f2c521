/*
 * Starts sounds on pooled voices and files each playback under its clip, so that one path can
 * pause, resume or stop all of them. A path passes the pause flags and the clip cache, then gets a
 * voice from the idle queue or a new one, and an AudioData joins the two. The voice comes back
 * through ReturnVoice when a one-shot ends, or through Stop. A voice may be in the idle queue at
 * most once and not while a playback uses it, or two sounds would share it.
 */
#include "game/framework/audio/AudioMgr.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/resources/ResourceMgr.h"
#include "platform/api/Platform.h"

namespace {

// Where sound goes when the host has no audio: nothing is heard, the timing still runs.
class SilentAudio final : public platform::AudioDevice {
public:
    // Ids start at 1 because AudioSource reads 0 as "no playback".
    platform::VoiceId Play(const std::string&, float, bool) override { return ++m_next; }
    void Pause(platform::VoiceId) override {}
    void Resume(platform::VoiceId) override {}
    void Stop(platform::VoiceId) override {}
    void SetVolume(platform::VoiceId, float) override {}
    void SetLoop(platform::VoiceId, bool) override {}
    bool IsPlaying(platform::VoiceId) const override { return false; }

private:
    platform::VoiceId m_next = 0;
};

}  // namespace

void AudioMgr::Start() {
    engine::Node::DontDestroyOnLoad(node());
}

void AudioMgr::OnDestroy() {
    // End tasks point at the playbacks about to be freed.
    if (TimeMgr* timers = TimeMgr::Instance()) {
        for (auto& [clip, list] : m_AudioToAudioDatas) {
            for (auto& data : list) {
                // Only a one-shot that is still running has an end task. EndStep is private to
                // AudioData, so both handlers it could have chosen are removed here.
                if (!data->loop && !data->stop) {
                    timers->RemoveTask(engine::Action::Bind<&AudioData::PlayEnd>(data.get()));
                    timers->RemoveTask(
                        engine::Action::Bind<&AudioData::FinishCallBack>(data.get()));
                }
            }
        }
    }
    m_FreeAudioSources.clear();
    m_AudioToAudioDatas.clear();
    m_NameToAudioClip.clear();
    Singleton<AudioMgr>::OnDestroy();
}

platform::AudioDevice& AudioMgr::Device() {
    if (m_device) {
        return *m_device;
    }
    if (platform::Platform* host = engine::Engine::Current().platform()) {
        return host->audio();
    }
    // Static because an AudioSource keeps a reference to its device for life; for the same reason
    // a later SetDevice reaches only voices made after it.
    static SilentAudio silent;
    return silent;
}

AudioMgr::ClipPtr AudioMgr::FindClip(const std::string& path) const {
    auto it = m_NameToAudioClip.find(path);
    return it == m_NameToAudioClip.end() ? nullptr : it->second;
}

void AudioMgr::Play(const std::string& path, bool loop, float volume, engine::Action callBack) {
    // A refused sound is dropped, not queued: nothing is loaded and callBack is not called.
    if (pauceAll || (pauceMusicAll && loop) || (pauceSoundEffectAll && !loop)) {
        return;
    }
    ClipPtr clip = FindClip(path);
    if (!clip) {
        IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
        clip = loader ? loader->Load<engine::AudioClip>(path, AssetType::AudioClip) : nullptr;
        if (!clip) {
            return;  // the loader has logged why
        }
        // Only a successful load is cached, so a path that failed is tried again on its next Play.
        m_NameToAudioClip[path] = clip;
    }
    Play(std::move(clip), loop, volume, std::move(callBack));
}

std::shared_ptr<AudioSource> AudioMgr::TakeVoice() {
    if (!m_FreeAudioSources.empty()) {
        std::shared_ptr<AudioSource> voice = m_FreeAudioSources.front();
        m_FreeAudioSources.pop_front();
        return voice;
    }
    ++m_voicesMade;
    return std::make_shared<AudioSource>(Device());
}

void AudioMgr::Play(ClipPtr clip, bool loop, float volume, engine::Action callBack) {
    if (!clip) {
        return;
    }
    auto data =
        std::make_shared<AudioData>(*this, clip, TakeVoice(), loop, volume, std::move(callBack));
    data->Play();
    // The list's reference keeps the playback alive until ReturnVoice, StopAll or OnDestroy drops
    // it; the end task only points at the object.
    m_AudioToAudioDatas[clip].push_back(data);
}

void AudioMgr::ReturnVoice(const std::shared_ptr<AudioData>& data) {
    const bool idle = std::find(m_FreeAudioSources.begin(), m_FreeAudioSources.end(),
                                data->audioSource) != m_FreeAudioSources.end();
    if (idle) {
        return;
    }
    m_FreeAudioSources.push_back(data->audioSource);
    if (auto it = m_AudioToAudioDatas.find(data->clip); it != m_AudioToAudioDatas.end()) {
        std::erase(it->second, data);
    }
}

void AudioMgr::Pauce(const std::string& path) {
    if (ClipPtr clip = FindClip(path)) {
        if (auto it = m_AudioToAudioDatas.find(clip); it != m_AudioToAudioDatas.end()) {
            for (auto& data : std::vector(it->second)) {
                data->Pauce();
            }
        }
    }
}

void AudioMgr::Resume(const std::string& path) {
    if (ClipPtr clip = FindClip(path)) {
        if (auto it = m_AudioToAudioDatas.find(clip); it != m_AudioToAudioDatas.end()) {
            for (auto& data : std::vector(it->second)) {
                data->Resume();
            }
        }
    }
}

void AudioMgr::Stop(const ClipPtr& clip) {
    auto it = m_AudioToAudioDatas.find(clip);
    if (it == m_AudioToAudioDatas.end()) {
        return;
    }
    for (auto& data : std::vector(it->second)) {
        // Read before Stop sets the flag. Say playback A was stopped and its voice has since been
        // taken by B: A is still in this list and its voice is not idle, so only this flag keeps a
        // second Stop from queueing the voice B is using.
        const bool wasRunning = !data->stop;
        data->Stop();
        const bool idle = std::find(m_FreeAudioSources.begin(), m_FreeAudioSources.end(),
                                    data->audioSource) != m_FreeAudioSources.end();
        if (wasRunning && !idle) {
            m_FreeAudioSources.push_back(data->audioSource);
        }
    }
}

void AudioMgr::Stop(const std::string& path) {
    if (ClipPtr clip = FindClip(path)) {
        Stop(clip);
    }
}

void AudioMgr::StopAll() {
    for (auto& [clip, list] : std::map(m_AudioToAudioDatas)) {
        Stop(clip);
    }
    // Stop leaves the stopped playbacks in their lists; this drops them. The clip cache stays, so
    // playing the same paths again needs no load.
    m_AudioToAudioDatas.clear();
}

template <typename F>
void AudioMgr::ForEachPlayback(F&& f) {
    // A copy: a completion handler may start or end sounds meanwhile.
    for (auto& [clip, list] : std::map(m_AudioToAudioDatas)) {
        for (auto& data : list) {
            f(*data);
        }
    }
}

void AudioMgr::PauceAll() {
    ForEachPlayback([](AudioData& d) { d.Pauce(); });
    pauceAll = true;
}

void AudioMgr::ResumeAll() {
    ForEachPlayback([](AudioData& d) { d.Resume(); });
    pauceAll = false;
}

// A kind other than BGM selects the effects flag. The flag makes Play by path refuse new sounds of
// the kind, while the loop pauses those already started.
void AudioMgr::PauceAllAudioByType(GlobalEnum::GameAudioTye t) {
    (t == GlobalEnum::GameAudioTye::BGM ? pauceMusicAll : pauceSoundEffectAll) = true;
    ForEachPlayback([t](AudioData& d) {
        if (d.audioTye == t) {
            d.Pauce();
        }
    });
}

void AudioMgr::ResumeAllAudioByType(GlobalEnum::GameAudioTye t) {
    (t == GlobalEnum::GameAudioTye::BGM ? pauceMusicAll : pauceSoundEffectAll) = false;
    ForEachPlayback([t](AudioData& d) {
        if (d.audioTye == t) {
            d.Resume();
        }
    });
}
