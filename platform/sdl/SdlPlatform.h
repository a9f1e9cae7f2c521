#pragma once
// The desktop Platform: the SDL window's clock, input and device, the GLES renderer on its
// context, SDL_mixer audio (silent when there is no sound output) and the desktop host bridge.
// PumpEvents reports focus changes and minimising to the frame loop, and a closed window (or
// the `stopWhen` hook, e.g. a termination signal) as the application quitting.
// A backend: may use platform/api, the GLES renderer, the EGL leak list, the host bridge and
// SDL audio, and SDL2 itself; it drives the engine through HostLoop.

#include <functional>
#include <memory>
#include <string>

#include "platform/api/HostLoop.h"
#include "platform/api/Platform.h"
#include "platform/sdl/SdlHostBridge.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

class GlesRenderer;
class SdlMixerAudio;

class SdlPlatform final : public Platform {
public:
    struct Options {
        std::string title = "colorgame";
        std::string audioRoot;  // folder for relative clip paths
        // The host bridge; a bridge with SDL message boxes when null. Stays the caller's.
        SdlHostBridge* bridge = nullptr;
    };

    // Opens the window and attaches to the loop (detaches when destroyed; a loop that goes
    // first tells the platform, which then stops). Throws std::runtime_error when no window
    // with a GLES 3 context can be had.
    SdlPlatform(HostLoop& loop, Options options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Clock& clock() override { return m_window; }
    Input& input() override { return m_window; }
    Device& device() override { return m_window; }
    HostActivity& host() override { return *m_bridge; }
    AudioDevice& audio() override;
    Renderer* renderer() override;
    void PumpEvents() override;
    bool running() const override { return !m_quit; }
    void LoopGone() override;

    // Polled by PumpEvents: true ends the run as a closed window does.
    std::function<bool()> stopWhen;

    // The application quits: the components hear it once, then running() is false.
    void Quit();
    // After each frame: shows what it drew, and quits when the game asked to (a quit button).
    void EndFrame();
    // While minimised there is nothing to draw: waits up to `seconds` for an OS event.
    void IdleWhileMinimised(double seconds);

    SdlWindow& window() { return m_window; }
    SdlHostBridge& bridge() { return *m_bridge; }
    // False when no sound output could be opened (the game then plays silently).
    bool hasSound() const;

private:
    SdlWindow m_window;
    std::unique_ptr<GlesRenderer> m_renderer;
    std::unique_ptr<SdlMixerAudio> m_audio;
    std::unique_ptr<SdlHostBridge> m_ownBridge;
    SdlHostBridge* m_bridge = nullptr;
    HostLoop* m_loop;  // null once the loop is gone
    bool m_quit = false;
};

}  // namespace platform
