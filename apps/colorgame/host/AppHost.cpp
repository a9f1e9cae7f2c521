/*
 * Builds one World with either a headless or a window host on it, connects renderer and font to
 * the World's systems, and then drives frames. The constructor sets exactly one of m_headless and
 * m_window, and the other methods choose their path by which one exists. In a window, Run, RunFor
 * and Screenshot all go through Frame; headless, RunFor and Screenshot call the host directly.
 * Systems are reached through Current(), so the World has to exist before they are used and until
 * they are unhooked.
 */
#include "apps/colorgame/host/AppHost.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "apps/colorgame/host/Fonts.h"
#include "apps/colorgame/host/Png.h"
#include "apps/colorgame/host/WindowTaps.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/ViewTemplate.h"
#include "engine/video/VideoBackend.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/headless/DeferredScreenRenderer.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/posix/MemoryReturn.h"
#include "platform/posix/TerminationSignal.h"
#include "platform/sdl/DisplayProbe.h"
#include "platform/sdl/SdlPlatform.h"

namespace colorgame {
namespace {

// A display that has not answered by then is taken as absent.
constexpr double kDisplayTimeoutSeconds = 5.0;
// While minimised the window waits this long for an OS event before the next frame.
constexpr double kMinimisedWaitSeconds = 0.1;

}  // namespace

AppHost::AppHost(const Options& options) {
    platform::ReturnBigBlocksToOs();
    if (!options.headless) {
        // Probed before anything else is built, so an absent or silent display ends in NoWindow
        // before fonts, World or SDL are touched.
        const platform::DisplayProbe probe = platform::ProbeDisplay(kDisplayTimeoutSeconds);
        if (!probe.answers) {
            throw NoWindow(probe.reason);
        }
    } else if (options.draws) {
        m_graphics = std::make_unique<platform::HeadlessGraphics>(true, options.rasterThreads);
        if (!m_graphics->HasGpu() && options.warnWithoutGpu) {
            std::fprintf(stderr, "colorgame: no GPU renderer (%s); screenshots will be blank\n",
                         m_graphics->Reason().c_str());
        }
    }
    if (options.text) {
        m_fonts = LoadFonts();
    }
    // A headless run that did not ask for this has no m_termination, and stopRequested() then
    // stays false.
    if (!options.headless || options.stopOnSignal) {
        m_termination = std::make_unique<platform::TerminationSignal>();
    }
    m_world = std::make_unique<engine::World>();
    // The engine is a service of the World, so it is fetched only after the World is made.
    engine::Engine& loop = engine::Engine::Current();
    if (options.headless) {
        m_headless = std::make_unique<platform::HeadlessHost>(loop);
        // Clips show what engine time says, however fast the worker decodes.
        engine::video::VideoBackend::Current().lockstep = true;
        // Without m_graphics no renderer is installed and the frames run undrawn.
        if (m_graphics) {
            // Each side falls back on its own: width 800 with height 0 gives 800 by the fake
            // device's height.
            const int width = options.width > 0 ? options.width : m_headless->fakeDevice().width;
            const int height =
                options.height > 0 ? options.height : m_headless->fakeDevice().height;
            platform::Renderer* renderer = &m_graphics->GetRenderer();
            if (options.drawOnlyWhenRead && m_graphics->HasGpu()) {
                // The deferred renderer wraps the one in m_graphics. It is declared after it as a
                // member, so it is destroyed first.
                m_deferred = std::make_unique<platform::DeferredScreenRenderer>(*renderer);
                renderer = m_deferred.get();
            }
            InstallRenderer(renderer, width, height);
        }
    } else {
        platform::SdlPlatform::Options windowOptions;
        windowOptions.title = options.title;
        windowOptions.bridge = options.bridge;
        windowOptions.audioRoot =
            (std::filesystem::path(engine::ui::AssetsDirectory()) / "audio").string();
        try {
            m_window = std::make_unique<platform::SdlPlatform>(loop, windowOptions);
        } catch (const std::exception& error) {
            // Any failure to make the window becomes NoWindow, so a caller can tell it from other
            // errors and choose another mode.
            throw NoWindow(std::string("no window: ") + error.what());
        }
        // Every window run made m_termination above, so the dereference holds. The hook captures
        // this object, and the destructor drops the window while m_termination still exists.
        m_window->stopWhen = [this] { return m_termination->raised(); };
        m_taps = std::make_unique<WindowTaps>();
        // A drawable side of zero is raised to 1, so the screen size is never empty.
        InstallRenderer(m_window->renderer(), std::max(1, m_window->window().drawableWidth()),
                        std::max(1, m_window->window().drawableHeight()));
    }
    if (m_fonts && m_fonts->font) {
        // The text system gets raw pointers into m_fonts, which therefore has to outlive the
        // World; the destructor's explicit order sees to that.
        engine::TextSystem::Current().SetBackend(m_fonts->font.get(), &m_fonts->breaker);
    }
}

AppHost::~AppHost() {
    // The renderer is unhooked while the World still exists, because the RenderSystem belongs to
    // it. The hosts then go before the World whose engine they were given, and the graphics and
    // fonts follow as ordinary members.
    engine::RenderSystem::Current().SetRenderer(nullptr);
    m_taps.reset();
    m_window.reset();
    m_headless.reset();
    m_world.reset();
}

void AppHost::InstallRenderer(platform::Renderer* renderer, int width, int height) {
    engine::RenderSystem& render = engine::RenderSystem::Current();
    render.SetRenderer(renderer);
    render.SetScreenSize(width, height);
    // The renderer lives as long as the World's textures need it.
    render.SetReleaseUploadedPixels(true);
}

platform::Platform& AppHost::platform() {
    if (m_headless) {
        return *m_headless;
    }
    return *m_window;
}

platform::HeadlessHost& AppHost::headlessHost() {
    if (!m_headless) {
        throw std::logic_error("this run has a window, not the headless host");
    }
    return *m_headless;
}

platform::SdlPlatform& AppHost::window() {
    if (!m_window) {
        throw std::logic_error("this run is headless: it has no window");
    }
    return *m_window;
}

engine::Engine& AppHost::engine() {
    return m_world->Service<engine::Engine>();
}

std::string AppHost::graphicsDescription() const {
    if (m_graphics) {
        return m_graphics->Reason();
    }
    return m_window ? platform::GlesRenderer::Describe() : "nothing drawn";
}

bool AppHost::running() const {
    return m_headless ? m_headless->running() : m_window->running();
}

bool AppHost::stopRequested() const {
    return m_termination && m_termination->raised();
}

bool AppHost::Frame(const std::function<void()>& afterFrame) {
    if (m_headless) {
        if (!m_headless->running()) {
            return false;
        }
        m_headless->RunFrames(1);
        if (afterFrame) {
            afterFrame();
        }
        return true;
    }
    // Events come first because they may close the window, and then no frame may run.
    m_window->PumpEvents();
    if (!m_window->running()) {
        return false;
    }
    // Read again each frame, after the events, so a resize takes effect in the frame about to be
    // drawn.
    engine::RenderSystem::Current().SetScreenSize(std::max(1, m_window->window().drawableWidth()),
                                                  std::max(1, m_window->window().drawableHeight()));
    engine().RunFrame();
    if (afterFrame) {
        // Has to run before EndFrame shows the picture, or a screenshot could no longer read it.
        afterFrame();
    }
    m_window->EndFrame();
    m_window->IdleWhileMinimised(kMinimisedWaitSeconds);
    return true;
}

void AppHost::Run(int frames, const std::function<void()>& afterFrame) {
    // Zero or a negative count runs until the host stops; 3 runs frames 0, 1 and 2.
    for (int frame = 0; frames <= 0 || frame < frames; ++frame) {
        if (!Frame(afterFrame)) {
            return;
        }
    }
}

void AppHost::Quit() {
    if (m_headless) {
        m_headless->Quit();
    } else {
        m_window->Quit();
    }
}

bool AppHost::WriteScreen(const std::string& path, bool opaque) const {
    platform::Image image = engine::RenderSystem::Current().ReadScreen();
    return opaque ? WriteOpaquePng(std::move(image), path) : WritePng(image, path);
}

void AppHost::RunFor(double seconds) {
    if (m_headless) {
        m_headless->Advance(seconds);
        return;
    }
    const platform::Clock& clock = m_window->clock();
    // The end is fixed once, so slow frames do not stretch the run by more than the last frame.
    // Zero seconds runs no frame.
    const double end = clock.Now() + seconds;
    while (clock.Now() < end) {
        // Releases that are due enter SDL's queue before Frame pumps it, so this same frame sees
        // them.
        m_taps->Deliver(clock.Now());
        if (!Frame()) {
            return;
        }
    }
}

void AppHost::Tap(engine::Vector2 at) {
    if (m_headless) {
        m_headless->touches().Tap({at.x, at.y});
    } else {
        // The press is timed on the clock RunFor passes to Deliver, so the hold is measured on one
        // time scale.
        m_taps->Tap(at, m_window->clock().Now());
    }
}

bool AppHost::Screenshot(const std::string& path, bool opaque) {
    if (m_headless) {
        m_headless->RunFrames(1);
        return WriteScreen(path, opaque);
    }
    // The window's back buffer holds the frame only until it is shown.
    m_taps->Deliver(m_window->clock().Now());
    // Stays false when the window has closed, because Frame then returns without calling the
    // lambda.
    bool written = false;
    Frame([&] { written = WriteScreen(path, opaque); });
    return written;
}

engine::Vector2 AppHost::screenSize() const {
    const engine::RenderSystem& render = engine::RenderSystem::Current();
    return {static_cast<float>(render.screenWidth()), static_cast<float>(render.screenHeight())};
}

}  // namespace colorgame
