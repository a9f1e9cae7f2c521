#pragma once
// Recording stand-ins for the devices a headless run has no access to: they remember what
// the game asked of them so tests can check it.

#include <map>
#include <string>
#include <vector>

#include "platform/api/AudioDevice.h"
#include "platform/api/Device.h"
#include "platform/api/HostActivity.h"

namespace platform {

class FakeDevice : public Device {
public:
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    float dpi() const override { return dotsPerInch; }
    int systemMemoryMB() const override { return memoryMB; }
    int targetFrameRate() const override { return frameRate; }
    void SetTargetFrameRate(int framesPerSecond) override { frameRate = framesPerSecond; }
    void Vibrate() override { ++vibrations; }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }

    // Facts a test may change; the defaults are a common portrait phone.
    int width = 1080;
    int height = 1920;
    float dotsPerInch = 420.0f;
    int memoryMB = 4096;
    int frameRate = -1;  // "platform default" until the game asks for one
    int vibrations = 0;
    std::vector<std::string> openedUrls;
};

class RecordingHostActivity : public HostActivity {
public:
    struct CallRecord {
        std::string method;
        std::vector<std::string> args;
    };

    void Call(const std::string& method, const std::vector<std::string>& args) override {
        calls.push_back({method, args});
    }
    std::vector<HostMessage> TakeMessages() override {
        std::vector<HostMessage> out;
        out.swap(queued);
        return out;
    }
    // What the host application would send back; delivered in the next frame's input phase.
    void Send(HostMessage message) { queued.push_back(std::move(message)); }

    std::vector<CallRecord> calls;
    std::vector<HostMessage> queued;
};

class RecordingAudio : public AudioDevice {
public:
    struct Voice {
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        bool playing = true;
        bool paused = false;
        bool stopped = false;
    };

    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;

    // Every call in order, e.g. "play click.wav", "pause 1", "volume 1 0.5".
    std::vector<std::string> log;
    std::map<VoiceId, Voice> voices;

private:
    Voice* Find(VoiceId voice);
    VoiceId m_next = 1;
};

}  // namespace platform
