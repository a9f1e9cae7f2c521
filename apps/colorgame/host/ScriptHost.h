#pragma once
// What a script drives: the game's time, a finger and the screen. The window and the headless
// host both offer it (AppHost), so one script runs the same in either.

#include <string>

#include "engine/core/Math.h"

namespace colorgame {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // False once the window was closed, the program was told to stop or the game quit.
    virtual bool running() const = 0;
    // Runs frames for this many seconds of the game's clock (headless: virtual, window: real).
    virtual void RunFor(double seconds) = 0;
    // A finger down at `at` (screen pixels, origin at the bottom left) and up a moment later;
    // the frames RunFor runs deliver both.
    virtual void Tap(engine::Vector2 at) = 0;
    // Draws one more frame and writes it as PNG (opaque: the alpha left by blending dropped).
    virtual bool Screenshot(const std::string& path, bool opaque) = 0;
    // The screen's size in pixels.
    virtual engine::Vector2 screenSize() const = 0;
};

}  // namespace colorgame
