#pragma once
// `colorgame --offline`: the game screen without the server. The catalogue is built from the
// sample catalogue's files and the main panel opens directly; `--headless --script ...` runs
// it on the headless host (screenshots), otherwise it runs in the desktop window.

#include <string>

namespace offline {

struct Options {
    bool headless = false;
    std::string script;  // headless: the commands to run (see Offline.cpp)
    int frames = 0;      // window: stop after this many frames (0: until closed)
    // Window: after this many frames a rewarded ad break starts over the game, with the banner
    // and native placeholders shown (0: no ad break). There is no server here, so watching it
    // to the end earns nothing.
    int adBreakAt = 0;
    std::string lastFrame;  // window: the last frame's PNG (empty: none)
};

// The exit code.
int Run(const Options& options);

}  // namespace offline
