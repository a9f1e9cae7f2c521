#pragma once
// A script's taps in the window, made of the mouse's own SDL events: pushed into SDL's queue,
// they reach the game by the path a real click takes (the window's event pump, its one-finger
// mouse, the gesture recognisers), so the game cannot tell them from the player's.

#include <vector>

#include "engine/core/Math.h"

namespace colorgame {

class WindowTaps {
public:
    // How long the button is held, as long as the headless host's finger.
    static constexpr double kHoldSeconds = 0.05;

    // Presses the left button now at `at` (drawable pixels, origin at the bottom left, as the
    // game's screen) and keeps the release for kHoldSeconds after `now`.
    void Tap(engine::Vector2 at, double now);
    // Pushes the releases whose time has come; call before each frame.
    void Deliver(double now);

private:
    struct Release {
        double time = 0.0;
        int x = 0;  // window points, origin at the top left
        int y = 0;
    };

    std::vector<Release> m_releases;
};

}  // namespace colorgame
