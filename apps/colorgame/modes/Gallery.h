#pragma once
// The template gallery: every panel view template shown in turn, in a window (arrow keys, or a
// tap on the right or left edge) or headless with one PNG per template.

#include <string>

namespace gallery {

struct Options {
    bool headless = false;
    std::string outDir;     // headless: where the PNGs go
    std::string templates;  // the folder of view templates
};

// The assets' ui folder.
std::string DefaultTemplates();

// The exit code.
int Run(const Options& options);

}  // namespace gallery
