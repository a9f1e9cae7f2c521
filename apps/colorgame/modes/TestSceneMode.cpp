/*
 * Shows the test scene in one of two ways and returns the process exit code: one frame rendered
 * offscreen and written to a file, or a window that runs frame by frame. Both paths load the
 * fonts, create the host, build the scene with the codec and fonts, and then run frames. The codec
 * and fonts are declared before the host, so they are destroyed after it.
 */
#include "apps/colorgame/modes/TestSceneMode.h"

#include <cstdio>

#include "apps/colorgame/TestScene.h"
#include "apps/colorgame/host/AppHost.h"
#include "apps/colorgame/host/Fonts.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/text/FreeTypeFont.h"

namespace testscene {
namespace {

int RunHeadless(const Options& options) {
    const platform::StdImageCodec codec;
    std::unique_ptr<colorgame::Fonts> fonts = colorgame::LoadFonts();
    colorgame::AppHost::Options hostOptions;
    hostOptions.headless = true;
    hostOptions.width = 1440;
    hostOptions.height = 2560;
    hostOptions.text = false;  // the scene draws its text with the font itself
    colorgame::AppHost host(hostOptions);
    Build(codec, fonts->font.get(), &fonts->breaker);
    // The frame has to run before the capture, since WriteScreen takes what has been drawn.
    host.headlessHost().RunFrames(1);
    if (!host.WriteScreen(options.screenshot, false)) {
        std::fprintf(stderr, "colorgame: cannot write %s\n", options.screenshot.c_str());
        return 1;
    }
    std::printf("colorgame: wrote %s (%dx%d, %s)\n", options.screenshot.c_str(), hostOptions.width,
                hostOptions.height, host.graphicsDescription().c_str());
    return 0;
}

int RunWindow(const Options& options) {
    const platform::StdImageCodec codec;
    std::unique_ptr<colorgame::Fonts> fonts = colorgame::LoadFonts();
    colorgame::AppHost::Options hostOptions;
    hostOptions.text = false;
    colorgame::AppHost host(hostOptions);
    std::printf("colorgame: %dx%d window, %s\n", host.window().window().drawableWidth(),
                host.window().window().drawableHeight(), host.graphicsDescription().c_str());
    // The scene is laid out for the reference screen; the window shows it scaled to fit.
    const Scene scene = Build(codec, fonts->font.get(), &fonts->breaker);
    // This is half the reference height in world units: if that height were 2000 pixels at 100
    // pixels per unit, the size would be 10.
    scene.camera->orthographicSize =
        static_cast<float>(platform::SdlWindow::kReferenceHeight) / kPixelsPerUnit * 0.5f;
    int frame = 0;
    host.Run(options.frames, [&] {
        // With frames = 3 the counter reaches 3 in the third callback, which takes the screenshot.
        // With frames = 0 the first test fails, so nothing is counted or captured.
        if (options.frames > 0 && ++frame == options.frames && !options.screenshot.empty()) {
            host.WriteScreen(options.screenshot, false);
        }
    });
    host.Quit();
    return 0;
}

}  // namespace

int Run(const Options& options) {
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace testscene
