#pragma once
// The whole game in the desktop window: the embedded sandbox backend (unless the settings name
// a server), the consent screen, the splash, the login with the desktop host's authorisation
// window, and everything after, until the window is closed, the game quits or the program is
// told to stop (SIGTERM / SIGINT). Then it saves and shuts down in order.

#include <string>

namespace desktop {

struct Options {
    int frames = 0;           // stop after this many frames (0: play until quit)
    std::string screenshots;  // folder for a PNG of each new screen (empty: none)
    double adSeconds = 5.0;   // the countdown of a rewarded ad break
};

// Returned by Run when no window could be opened (nothing was started).
inline constexpr int kNoWindow = -2;

// The exit code, or kNoWindow.
int Run(const Options& options);

}  // namespace desktop
