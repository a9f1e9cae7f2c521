// The game's program. `colorgame --headless` runs a scripted demo without a window; the
// desktop window comes with the renderer's host.
#include <cstdio>
#include <cstring>

#include "apps/colorgame/Autoplay.h"
#include "apps/colorgame/Gallery.h"
#include "apps/colorgame/HeadlessDemo.h"
#include "apps/colorgame/Offline.h"
#include "apps/colorgame/PaintDev.h"
#include "apps/colorgame/TestScene.h"

int main(int argc, char** argv) {
    if (const int code = autoplay::RunFromCommandLine(argc, argv); code >= 0) {
        return code;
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
    std::fprintf(stderr,
                 "colorgame: the desktop window is not available in this build yet; "
                 "run with --headless for the scripted demo\n");
    return 1;
}
