#pragma once
// `colorgame --offline`: the game screen without the server. The catalogue is built from the
// sample catalogue's files and the main panel opens directly, in the desktop window or (with
// `--headless`) on the headless host. `--script ...` runs a script on either, from a fresh
// install, and ends the run when the script ends (screenshots of the window's own frames).

#include <string>

namespace offline {

struct Options {
    bool headless = false;
    std::string script;  // the commands to run (see Offline.cpp); empty: none
    // The options below are for the window without a script.
    int frames = 0;  // window: stop after this many frames (0: until closed)
    // Window: after this many frames a rewarded ad break starts over the game, with the banner
    // and native placeholders shown (0: no ad break). There is no server here, so watching it
    // to the end earns nothing.
    int adBreakAt = 0;
    std::string lastFrame;  // window: the last frame's PNG (empty: none)
};

// The exit code.
int Run(const Options& options);

}  // namespace offline
