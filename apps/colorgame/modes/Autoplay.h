#pragma once
// The whole game without a window: the embedded sandbox backend (unless the settings name a
// server), the consent screen, the splash, the login with a scripted WeChat approval, pictures
// painted tap by tap to the end, the viewer and the snapshot, then the economy (packets, a task,
// the sign-in, a withdrawal) ending in the balances checked against the sandbox's ledger
// (AutoplayEconomy.h). Each step is printed.

#include <string>

namespace autoplay {

struct Options {
    int pictures = 1;
    // Where each settled screen is written as NN-<screen>.png (empty: nowhere).
    std::string screenshots;
    // Why the headless run was chosen, printed first (empty when asked for).
    std::string reason;
};

// The exit code: 0 when every step that ran succeeded.
int Run(const Options& options);

}  // namespace autoplay
