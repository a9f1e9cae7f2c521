#pragma once
// Whether a window can be opened at all, asked without risk: a display address that does not
// answer (a dead remote X server) can block SDL's video start-up for minutes, so the question
// is put to a child process that is given up on after a timeout.

#include <string>

namespace platform {

struct DisplayProbe {
    bool answers = false;
    std::string reason;  // why not, when it does not
};

// Starts SDL's video in a child process and waits at most `timeoutSeconds` for it.
DisplayProbe ProbeDisplay(double timeoutSeconds);

}  // namespace platform
