#pragma once
// One playback of a clip on a voice. A one-shot playback's end is a TimeMgr task of the clip's
// length whose handler is this object's end step, so pausing the playback pauses its end too.

#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/core/Delegate.h"
#include "game/framework/audio/AudioSource.h"
#include "game/framework/config/GlobalEnum.h"

class AudioMgr;

class AudioData : public std::enable_shared_from_this<AudioData> {
public:
    AudioData(AudioMgr& owner, std::shared_ptr<engine::AudioClip> clip,
              std::shared_ptr<AudioSource> audioSource, bool loop, float volume,
              engine::Action callBack);

    std::shared_ptr<engine::AudioClip> clip;
    std::shared_ptr<AudioSource> audioSource;
    engine::Action callBack;
    bool loop = false;
    float volume = 1.0f;
    GlobalEnum::GameAudioTye audioTye = GlobalEnum::GameAudioTye::Effect;
    bool pauce = false;
    bool stop = true;

    void Play();
    void Pauce();
    void Resume();
    void Stop();

    // End steps of a one-shot playback: notify the completion handler, then give the voice
    // back.
    void FinishCallBack();
    void PlayEnd();

private:
    // The end task's handler; an equal one is built to pause, resume or remove it.
    engine::Action EndStep();

    AudioMgr& m_owner;
};
