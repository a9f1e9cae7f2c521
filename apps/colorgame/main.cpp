// The game's program. Each mode recognises its own command line; plain `colorgame` plays the
// whole game in the desktop window (see Desktop.h), or the headless autoplay when no display
// is set or the window cannot be opened (see Autoplay.h).
#include <cstdio>
#include <cstring>

#include "apps/colorgame/Autoplay.h"
#include "apps/colorgame/Desktop.h"
#include "apps/colorgame/Gallery.h"
#include "apps/colorgame/HeadlessDemo.h"
#include "apps/colorgame/Offline.h"
#include "apps/colorgame/PaintDev.h"
#include "apps/colorgame/TestScene.h"

int main(int argc, char** argv) {
    if (const int code = autoplay::RunFromCommandLine(argc, argv); code >= 0) {
        return code;
    }
    if (const int code = desktop::RunFromCommandLine(argc, argv); code != -1) {
        if (code != desktop::kNoWindow) {
            return code;
        }
        std::fputs("colorgame: the window cannot be opened; running the headless autoplay\n",
                   stderr);
        return autoplay::Run(autoplay::Options{});
    }
    if (const int code = offline::RunFromCommandLine(argc, argv); code >= 0) {
        return code;
    }
    if (const int code = paintdev::RunFromCommandLine(argc, argv); code >= 0) {
        return code;
    }
    if (const int code = gallery::RunFromCommandLine(argc, argv); code >= 0) {
        return code;
    }
    if (const int code = testscene::RunFromCommandLine(argc, argv); code >= 0) {
        return code;
    }
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        }
    }
    if (headless) {
        return RunHeadlessDemo();
    }
    std::fprintf(stderr, "colorgame: unknown command line; see the README for the modes\n");
    return 1;
}
