#pragma once
// The authoring entry: `colorgame --paint FILE.jvg --base DI.png` opens one picture for painting
// in the window with a bare palette, without a server; with `--headless --script "..."` the
// same scene runs in the headless host and a script taps, selects and takes screenshots.

#include <string>

namespace paintdev {

struct Options {
    std::string jvg;
    std::string base;
    std::string script;  // headless: the commands to run (see PaintDev.cpp)
    bool headless = false;
    int frames = 0;  // window: stop after this many frames (0: until closed)
};

// The exit code.
int Run(const Options& options);

}  // namespace paintdev
