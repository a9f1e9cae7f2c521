#pragma once
// Plays the game's sounds by resource path ("Audio/BGM1"): clips are loaded on first use and
// cached, voices come from an idle pool, and three flags refuse new sounds while all sound,
// the music or the effects are paused. Kept across scene loads.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/audio/AudioData.h"
#include "game/framework/audio/AudioSource.h"
#include "game/framework/core/Singleton.h"
#include "platform/api/AudioDevice.h"

class AudioMgr : public Singleton<AudioMgr> {
public:
    using ClipPtr = std::shared_ptr<engine::AudioClip>;

    void Play(const std::string& path, bool loop, float volume, engine::Action callBack = {});
    void Play(ClipPtr clip, bool loop, float volume, engine::Action callBack = {});

    void Pauce(const std::string& path);
    void Resume(const std::string& path);
    void Stop(const ClipPtr& clip);
    void Stop(const std::string& path);
    void StopAll();
    void PauceAll();
    void ResumeAll();
    void PauceAllAudioByType(GlobalEnum::GameAudioTye t);
    void ResumeAllAudioByType(GlobalEnum::GameAudioTye t);

    bool pauceAll = false;
    bool pauceMusicAll = false;
    bool pauceSoundEffectAll = false;

    // The device voices play on: the one set here, else the host's, else a silent one.
    void SetDevice(platform::AudioDevice* device) { m_device = device; }
    platform::AudioDevice& Device();

    // For checks: the idle voices, the playbacks per clip and the clips loaded so far.
    const std::deque<std::shared_ptr<AudioSource>>& freeAudioSources() const {
        return m_FreeAudioSources;
    }
    const std::map<ClipPtr, std::vector<std::shared_ptr<AudioData>>>& audioToAudioDatas() const {
        return m_AudioToAudioDatas;
    }
    ClipPtr FindClip(const std::string& path) const;
    int voicesMade() const { return m_voicesMade; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class AudioData;
    // The voice goes back to the idle queue and the playback leaves its clip's list.
    void ReturnVoice(const std::shared_ptr<AudioData>& data);
    std::shared_ptr<AudioSource> TakeVoice();
    template <typename F>
    void ForEachPlayback(F&& f);

    std::deque<std::shared_ptr<AudioSource>> m_FreeAudioSources;
    std::map<ClipPtr, std::vector<std::shared_ptr<AudioData>>> m_AudioToAudioDatas;
    std::map<std::string, ClipPtr> m_NameToAudioClip;
    platform::AudioDevice* m_device = nullptr;
    int m_voicesMade = 0;
};
