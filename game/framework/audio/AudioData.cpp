/*
 * Runs one playback of a clip on a borrowed voice and ends a one-shot by timer, without asking the
 * device whether it still sounds. Play queues a TimeMgr task of the clip's length; pausing,
 * resuming and stopping act on the voice and that task together, and when the task fires the voice
 * goes back to AudioMgr. A looping playback has no task and runs until it is stopped.
 */
#include "game/framework/audio/AudioData.h"

#include "game/framework/audio/AudioMgr.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/utils/Tools.h"

AudioData::AudioData(AudioMgr& owner, std::shared_ptr<engine::AudioClip> clip_,
                     std::shared_ptr<AudioSource> audioSource_, bool loop_, float volume_,
                     engine::Action callBack_)
    : clip(std::move(clip_)),
      audioSource(std::move(audioSource_)),
      callBack(std::move(callBack_)),
      loop(loop_),
      volume(volume_),
      audioTye(loop_ ? GlobalEnum::GameAudioTye::BGM : GlobalEnum::GameAudioTye::Effect),
      m_owner(owner) {}

// The queued task is found again by an equal handler, so this choice must come out the same from
// Play to the end: callBack must not change in between.
engine::Action AudioData::EndStep() {
    return callBack.IsEmpty() ? engine::Action::Bind<&AudioData::PlayEnd>(this)
                              : engine::Action::Bind<&AudioData::FinishCallBack>(this);
}

void AudioData::Play() {
    audioSource->clip = clip;
    audioSource->loop = loop;
    audioSource->volume = volume;
    audioSource->Play();
    // stop is true before the first Play, so the end task is queued once; Play on a running
    // playback restarts the sound but keeps the first task.
    if (!loop && stop) {
        if (TimeMgr* timers = TimeMgr::Instance()) {
            timers->AddTask(clip->length(), false, EndStep());
        }
    }
    stop = false;
}

// A stopped playback keeps its place in the clip's list, but its voice may already play
// something else: it leaves the voice alone from then on.
void AudioData::Pauce() {
    if (stop) {
        return;
    }
    audioSource->Pause();
    if (!loop && !pauce) {
        if (TimeMgr* timers = TimeMgr::Instance()) {
            timers->PauseTask(EndStep());
        }
        pauce = true;
    }
}

void AudioData::Resume() {
    if (stop) {
        return;
    }
    audioSource->UnPause();
    if (!loop && pauce) {
        if (TimeMgr* timers = TimeMgr::Instance()) {
            timers->ResumeTask(EndStep());
        }
        pauce = false;
    }
}

void AudioData::Stop() {
    if (stop) {
        return;
    }
    audioSource->Stop();
    if (!loop) {
        if (TimeMgr* timers = TimeMgr::Instance()) {
            timers->RemoveTask(EndStep());
        }
    }
    stop = true;
}

void AudioData::FinishCallBack() {
    auto self = shared_from_this();  // PlayEnd may drop the manager's last reference
    Tools::Notify(callBack);
    PlayEnd();
}

void AudioData::PlayEnd() {
    auto self = shared_from_this();
    pauce = false;
    stop = true;
    m_owner.ReturnVoice(self);
}
