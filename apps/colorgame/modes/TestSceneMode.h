#pragma once
// The renderer's test scene as a run mode: rendered offscreen to a PNG
// (`colorgame --headless --screenshot out.png`) or shown in the window (`--test-scene`,
// `--frames N` stops after N frames, `--screenshot` then writes the window's last frame).

#include <string>

namespace testscene {

struct Options {
    bool headless = false;
    std::string screenshot;  // headless: required
    int frames = 0;
};

// The exit code.
int Run(const Options& options);

}  // namespace testscene
