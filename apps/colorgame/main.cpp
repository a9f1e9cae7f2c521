// The game's program. The command line picks one run mode (cli/CommandLine.h has the table of
// modes and options; `colorgame --help` prints it); every mode runs on the one application
// host (host/AppHost.h). Plain `colorgame` plays the whole game in the desktop window, or the
// headless autoplay when no display is set or the window cannot be opened.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "apps/colorgame/cli/CommandLine.h"
#include "apps/colorgame/modes/Autoplay.h"
#include "apps/colorgame/modes/Desktop.h"
#include "apps/colorgame/modes/Gallery.h"
#include "apps/colorgame/modes/HeadlessDemo.h"
#include "apps/colorgame/modes/Offline.h"
#include "apps/colorgame/modes/PaintDev.h"
#include "apps/colorgame/modes/TestSceneMode.h"

namespace {

using colorgame::CommandLine;
using colorgame::Mode;

// An empty variable counts the same as an unset one, and either variable with a value is enough.
// DISPLAY="" with WAYLAND_DISPLAY="wayland-0" gives false.
bool NoDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!display || !*display) && (!wayland || !*wayland);
}

int RunGame(const CommandLine& line) {
    // This shortcut avoids trying a window that has nowhere to open. When line.empty is false the
    // window is tried anyway, and the fallback below handles its failure.
    if (line.empty && NoDisplay()) {
        autoplay::Options options;
        options.reason = "colorgame: no display can be opened; running the headless autoplay";
        return autoplay::Run(options);
    }
    desktop::Options options;
    options.frames = line.Number("frames", 0);
    options.screenshots = line.Text("screenshots");
    options.adSeconds = line.Number("ad-seconds", 5);
    const int code = desktop::Run(options);
    // Only kNoWindow leads to the autoplay. Any other code, failures included, is the result of a
    // game that did get its window and is passed on.
    if (code != desktop::kNoWindow) {
        return code;
    }
    std::fputs("colorgame: the window cannot be opened; running the headless autoplay\n", stderr);
    return autoplay::Run(autoplay::Options{});
}

// Returns the usage error code so that a case can refuse and leave in one statement.
int Refuse(const char* why) {
    std::fprintf(stderr, "colorgame: %s (see colorgame --help)\n", why);
    return colorgame::kUsageError;
}

// Copies the parsed options into the chosen mode's own struct and returns that mode's exit code.
// Combinations a mode cannot work with are refused here, before it starts and builds a host.
int RunMode(const CommandLine& line) {
    switch (line.mode) {
        case Mode::Game:
            return RunGame(line);
        case Mode::Autoplay: {
            autoplay::Options options;
            // Zero and negative counts become 1, so at least one picture is painted; 5 stays 5.
            options.pictures = std::max(1, line.Number("autoplay", 1));
            options.screenshots = line.Text("screenshots");
            return autoplay::Run(options);
        }
        case Mode::Offline: {
            offline::Options options;
            options.headless = line.headless;
            options.script = line.Text("script");
            options.frames = line.Number("frames", 0);
            options.adBreakAt = line.Number("ad-break", 0);
            options.lastFrame = line.Text("last-frame");
            return offline::Run(options);
        }
        case Mode::Paint: {
            paintdev::Options options;
            options.jvg = line.Text("paint");
            options.base = line.Text("base");
            // The base picture has no default, so its absence is a usage error and not a failure
            // while running.
            if (options.base.empty()) {
                return Refuse("--paint needs --base DI.png");
            }
            options.headless = line.headless;
            options.script = line.Text("script");
            options.frames = line.Number("frames", 0);
            return paintdev::Run(options);
        }
        case Mode::Gallery: {
            gallery::Options options;
            options.headless = line.headless;
            options.outDir = line.Text("gallery");
            options.templates = line.Text("templates", gallery::DefaultTemplates());
            // Together with the next check this lets headless and an output folder occur only as a
            // pair: headless needs somewhere to write, and the window writes nothing.
            if (options.headless && options.outDir.empty()) {
                return Refuse("--headless --gallery needs an output folder");
            }
            if (!options.headless && !options.outDir.empty()) {
                return Refuse("--gallery OUTDIR writes PNGs only with --headless");
            }
            return gallery::Run(options);
        }
        case Mode::TestScene: {
            testscene::Options options;
            options.headless = line.headless;
            options.screenshot = line.Text("screenshot");
            options.frames = line.Number("frames", 0);
            // A headless run shows nothing, so the screenshot is its only visible result.
            if (options.headless && options.screenshot.empty()) {
                return Refuse("the headless test scene needs --screenshot out.png");
            }
            return testscene::Run(options);
        }
        case Mode::Demo:
            return RunHeadlessDemo();
    }
    // Each case above returns, so this is reached only by a mode value outside the list.
    return 1;
}

}  // namespace

// Parses, answers help, then runs one mode. Bad usage ends with kUsageError and an uncaught
// failure with 1, so a calling script can tell them apart as long as the two codes differ.
int main(int argc, char** argv) {
    const std::optional<CommandLine> line = colorgame::ParseCommandLine(argc, argv, stderr);
    if (!line) {
        return colorgame::kUsageError;
    }
    if (line->help) {
        // Help was asked for, so it goes to stdout and counts as success, while errors go to
        // stderr.
        colorgame::PrintHelp(stdout);
        return 0;
    }
    // What a mode cannot recover from ends the run here, with its reason.
    try {
        return RunMode(*line);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colorgame: %s\n", error.what());
        return 1;
    }
}
