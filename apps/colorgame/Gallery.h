#pragma once
// The template gallery: every panel view template shown in turn, in a window (arrow keys, or a
// tap on the right or left edge) or headless with one PNG per template.

#include <string>

namespace gallery {

// -1 when the arguments do not ask for the gallery, else the exit status.
int RunFromCommandLine(int argc, char** argv);

int RunHeadless(const std::string& outDir, int width, int height);
int RunWindow();

}  // namespace gallery
