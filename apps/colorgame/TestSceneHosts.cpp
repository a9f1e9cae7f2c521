// The two ways the test scene is shown: the desktop window and the headless screenshot.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "apps/colorgame/AppShared.h"
#include "apps/colorgame/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/image/ImageCodecs.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/text/FreeTypeFont.h"

namespace testscene {

namespace {


using appshared::Fonts;
using appshared::LoadFonts;

using appshared::WritePng;

}  // namespace

// Renders one frame offscreen and writes it as a PNG; returns 0 on success and 1 when the scene
// cannot be built or the file cannot be written. Having no GPU only prints a warning, and the run
// goes on.
int RunHeadlessScreenshot(const std::string& outPath, int width, int height) {
    platform::HeadlessGraphics graphics;
    if (!graphics.HasGpu()) {
        std::fprintf(stderr, "colorgame: no GPU renderer (%s); the screenshot will be blank\n",
                     graphics.Reason().c_str());
    }
    const platform::StdImageCodec codec;
    std::unique_ptr<Fonts> fonts = LoadFonts();
    int status = 0;
    {
        // The block ends the World before the fonts, the codec and the graphics declared above it
        // are destroyed, as the scene was built with pointers to them.
        engine::World world;
        engine::Engine& engine = engine::Engine::Current();
        engine::RenderSystem& render = engine::RenderSystem::Current();
        render.SetRenderer(&graphics.GetRenderer());
        // Must come before Build, which derives the camera's size from the screen height.
        render.SetScreenSize(width, height);
        try {
            Build(codec, fonts->font.get(), &fonts->breaker);
            engine.loop().RunFrameAt(0.0);
            if (!WritePng(render.ReadScreen(), outPath)) {
                std::fprintf(stderr, "colorgame: cannot write %s\n", outPath.c_str());
                status = 1;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "colorgame: %s\n", error.what());
            status = 1;
        }
        // Placed after the catch so that the renderer is detached on failure as well, while the
        // World still exists.
        render.SetRenderer(nullptr);
    }
    if (status == 0) {
        std::printf("colorgame: wrote %s (%dx%d, %s)\n", outPath.c_str(), width, height,
                    graphics.Reason().c_str());
    }
    return status;
}

// Declaration order matters here: locals are destroyed in reverse, so the World goes first, then
// the fonts and the renderer, and the window last.
int RunDesktop(int frames, const std::string& screenshotPath) {
    try {
        platform::SdlWindow window("colorgame");
        platform::GlesRenderer renderer(platform::GlesRenderer::Screen::DefaultFramebuffer);
        const platform::StdImageCodec codec;
        std::unique_ptr<Fonts> fonts = LoadFonts();
        std::printf("colorgame: %dx%d window, %s\n", window.drawableWidth(),
                    window.drawableHeight(), platform::GlesRenderer::Describe().c_str());
        engine::World world;
        engine::Engine& engine = engine::Engine::Current();
        engine::RenderSystem& render = engine::RenderSystem::Current();
        render.SetRenderer(&renderer);
        // The scene is laid out for the reference screen; the window shows it scaled to fit.
        render.SetScreenSize(window.drawableWidth(), window.drawableHeight());
        const Scene scene = Build(codec, fonts->font.get(), &fonts->breaker);
        // Build sized the camera from the window's own height. In a window 1280 pixels high that
        // would show only 12.8 units and push the centres of the mesh and the text, at y 7 and -7,
        // off the screen; the fixed reference height keeps the whole layout in view.
        scene.camera->orthographicSize =
            static_cast<float>(platform::SdlWindow::kReferenceHeight) / kPixelsPerUnit * 0.5f;
        window.onFocus = [&](bool hasFocus) { engine.loop().NotifyFocus(hasFocus); };
        engine.loop().SetClock(&window);
        // A count of 0 or less means no limit, and the loop then ends only when PumpEvents returns
        // false.
        for (int frame = 0; frames <= 0 || frame < frames; ++frame) {
            if (!window.PumpEvents()) {
                break;
            }
            window.TakeTouches();  // the test scene has no input handling
            // Read again each frame to follow resizing, and kept at 1 or more so that a window
            // without area never yields a zero size.
            render.SetScreenSize(std::max(1, window.drawableWidth()),
                                 std::max(1, window.drawableHeight()));
            engine.loop().Frame();
            // The image is read before SwapBuffers, since the back buffer's contents are not
            // guaranteed after a swap. With 3 frames this happens at frame 2; without a frame
            // limit there is no last frame and nothing is written.
            if (frames > 0 && frame == frames - 1 && !screenshotPath.empty()) {
                WritePng(render.ReadScreen(), screenshotPath);
            }
            window.SwapBuffers();
        }
        engine.loop().NotifyQuit();
        render.SetRenderer(nullptr);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colorgame: %s\n", error.what());
        return 1;
    }
}

// Returns -1 when the arguments do not ask for this scene, otherwise the exit code of the run.
// Unknown arguments are skipped, and so is a value option standing last without its value.
int RunFromCommandLine(int argc, char** argv) {
    bool headless = false;
    bool asked = false;
    std::string screenshot;
    int frames = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--test-scene") {
            asked = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            // Text that is not a number becomes 0 and negative counts are raised to 0, both
            // meaning no limit.
            frames = std::max(0, std::atoi(argv[++i]));
        }
    }
    // Headless takes precedence over --test-scene and needs an output path.
    if (headless) {
        return screenshot.empty() ? -1 : RunHeadlessScreenshot(screenshot);
    }
    return asked ? RunDesktop(frames, screenshot) : -1;
}

}  // namespace testscene
