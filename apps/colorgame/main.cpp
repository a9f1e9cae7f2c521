// The game's program. Each mode recognises its own command line; plain `colorgame` runs the
// headless autoplay when no display can be opened (see Autoplay.h), and otherwise plays the game
// screen over the sample catalogue in the window until the desktop login host is finished.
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
    if (argc == 1) {
        std::fputs(
            "colorgame: the desktop login host is not finished yet; playing the sample "
            "catalogue offline in the window\n",
            stderr);
        char offlineFlag[] = "--offline";
        char* offlineArgv[] = {argv[0], offlineFlag, nullptr};
        return offline::RunFromCommandLine(2, offlineArgv);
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
                 "colorgame: unknown command line; see the README for the modes\n");
    return 1;
}
