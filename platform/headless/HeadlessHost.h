#pragma once
// The headless host: a Platform with a virtual clock, scripted touches and recording fakes,
// that runs a HostLoop (the engine's frame loop) on demand. host.Advance(1.8) at 60 frames per
// second runs exactly 108 frames and 90 fixed steps; nothing waits on the wall clock.
// A backend: may use platform/api only; it drives the engine through HostLoop.

#include <cstdint>
#include <memory>

#include "platform/api/HostLoop.h"
#include "platform/api/Platform.h"
#include "platform/headless/Fakes.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/headless/VirtualClock.h"

namespace platform {

class HeadlessHost : public Platform {
public:
    // Attaches to the loop; detaches when destroyed. A loop that goes first tells the host
    // (LoopGone), which then runs no more frames.
    explicit HeadlessHost(HostLoop& loop, int frameRate = 60);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Clock& clock() override { return m_clock; }
    Input& input() override { return m_input; }
    Device& device() override { return m_device; }
    HostActivity& host() override { return m_host; }
    AudioDevice& audio() override { return m_audio; }
    Renderer* renderer() override { return m_renderer.get(); }
    bool running() const override { return !m_quit; }
    void LoopGone() override { m_loop = nullptr; }

    // The concrete fakes, for scripting and checking.
    VirtualClock& virtualClock() { return m_clock; }
    ScriptedInput& touches() { return m_input; }
    FakeDevice& fakeDevice() { return m_device; }
    RecordingHostActivity& hostActivity() { return m_host; }
    RecordingAudio& recordingAudio() { return m_audio; }

    // A renderer made elsewhere (the GLES backend on a surfaceless context); without one
    // frames render nothing.
    void SetRenderer(std::shared_ptr<Renderer> renderer) { m_renderer = std::move(renderer); }

    int frameRate() const { return m_frameRate; }
    void SetFrameRate(int framesPerSecond);

    // Runs every frame whose time falls within the next `seconds` of virtual time.
    void Advance(double seconds);
    // Runs `count` frames of 1 / frameRate each.
    void RunFrames(int count);
    std::int64_t framesRun() const { return m_framesRun; }

    // Lifecycle as the OS would report it.
    void SetPaused(bool paused);
    void SetFocus(bool hasFocus);
    void Quit();

private:
    void RunOneFrame(double at);

    HostLoop* m_loop;  // null once the loop is gone
    VirtualClock m_clock;
    ScriptedInput m_input{m_clock};
    FakeDevice m_device;
    RecordingHostActivity m_host;
    RecordingAudio m_audio;
    std::shared_ptr<Renderer> m_renderer;

    int m_frameRate = 60;
    double m_base = 0.0;           // clock time the frame count below is measured from
    std::int64_t m_sinceBase = 0;  // frames run since m_base
    double m_target = 0.0;         // virtual time asked for so far
    std::int64_t m_framesRun = 0;
    bool m_quit = false;
};

}  // namespace platform
