#pragma once
// The application host every run mode of the program stands on: one World, the window
// (SDL platform, GLES renderer, sound, host bridge, SIGTERM / SIGINT as a quit) or the headless
// host (virtual clock, GLES on a surfaceless context), the CJK font, the frame loop, the quit
// and screenshots. A mode builds its scene in the World and drives frames through this.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/colorgame/host/ScriptHost.h"
#include "platform/api/Platform.h"

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace platform {
class DeferredScreenRenderer;
class HeadlessGraphics;
class HeadlessHost;
class SdlHostBridge;
class SdlPlatform;
class TerminationSignal;
}  // namespace platform

namespace colorgame {

struct Fonts;
class WindowTaps;

// No window could be opened (no display, one that does not answer, no GLES 3 context).
class NoWindow : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppHost final : public ScriptHost {
public:
    // Frames are rarely drawn headless, and a few threads draw a screenshot about as fast as
    // one per core while costing far less to start and keep.
    static constexpr int kHeadlessRasterThreads = 2;

    struct Options {
        bool headless = false;
        // Window: its title and host bridge (one with SDL message boxes when null; stays the
        // caller's).
        std::string title = "colorgame";
        platform::SdlHostBridge* bridge = nullptr;
        // Headless: the screen drawn (0: the fake device's), and whether anything is drawn.
        int width = 0;
        int height = 0;
        bool draws = true;
        // Headless: the screen is drawn only when it is read (a screenshot), not every frame.
        bool drawOnlyWhenRead = true;
        // Headless: threads of the software rasteriser (-1: as many as it likes).
        int rasterThreads = kHeadlessRasterThreads;
        // Says so on stderr when the headless renderer has no GPU (screenshots come out blank).
        bool warnWithoutGpu = true;
        // The CJK font for texts; without one (or when it cannot be found) texts are left out.
        bool text = true;
        // Headless: SIGTERM / SIGINT only raise stopRequested(), for a mode that saves before
        // it ends. The window always takes them as its closing.
        bool stopOnSignal = false;
    };

    // Makes the World and the host in it. Throws NoWindow when the window cannot be had.
    explicit AppHost(const Options& options);
    ~AppHost() override;
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    bool headless() const { return m_headless != nullptr; }
    platform::Platform& platform();
    // The concrete hosts; each throws std::logic_error on the other kind of run.
    platform::HeadlessHost& headlessHost();
    platform::SdlPlatform& window();
    engine::Engine& engine();
    // The GL renderer's description, or why there is none.
    std::string graphicsDescription() const;

    // False once the window was closed, the program was told to stop or the game quit.
    bool running() const override;
    // True once SIGTERM / SIGINT arrived while this host took them.
    bool stopRequested() const;
    // One frame: takes the OS events, runs the frame loop with the screen following the
    // window, lets `afterFrame` see what was drawn and shows it. Headless: one frame of
    // 1 / frame rate. False when the host has stopped (no frame ran then).
    bool Frame(const std::function<void()>& afterFrame = {});
    // Frames until the host stops, or until `frames` have run when positive.
    void Run(int frames, const std::function<void()>& afterFrame = {});
    // The application quits: the components hear it once (the game saves then).
    void Quit();

    // Writes what the last frame drew as PNG. Opaque: the alpha left by blending is dropped.
    bool WriteScreen(const std::string& path, bool opaque) const;

    // What a script drives. The window runs real frames for the time asked and taps with the
    // mouse's own events; the headless host advances its virtual clock and taps with its
    // scripted finger.
    void RunFor(double seconds) override;
    void Tap(engine::Vector2 at) override;
    bool Screenshot(const std::string& path, bool opaque) override;
    engine::Vector2 screenSize() const override;

private:
    void InstallRenderer(platform::Renderer* renderer, int width, int height);

    std::unique_ptr<platform::HeadlessGraphics> m_graphics;
    std::unique_ptr<platform::DeferredScreenRenderer> m_deferred;  // in front of m_graphics'
    std::unique_ptr<Fonts> m_fonts;
    std::unique_ptr<platform::TerminationSignal> m_termination;
    std::unique_ptr<engine::World> m_world;  // outlives the hosts, which go first
    std::unique_ptr<platform::HeadlessHost> m_headless;
    std::unique_ptr<platform::SdlPlatform> m_window;
    std::unique_ptr<WindowTaps> m_taps;  // the window's script's mouse
};

}  // namespace colorgame
