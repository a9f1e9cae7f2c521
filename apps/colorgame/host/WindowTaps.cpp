#include "apps/colorgame/host/WindowTaps.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace colorgame {
namespace {

// The window the game draws to: its GL context is the current one.
SDL_Window* GameWindow() {
    return SDL_GL_GetCurrentWindow();
}

void PushButton(Uint32 type, int x, int y) {
    SDL_Window* window = GameWindow();
    SDL_Event event{};
    event.type = type;
    event.button.windowID = window ? SDL_GetWindowID(window) : 0;
    event.button.which = 0;  // the mouse, not a touch SDL turned into one
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

}  // namespace

void WindowTaps::Tap(engine::Vector2 at, double now) {
    // The mouse has one left button: a release still held back goes first.
    Deliver(std::numeric_limits<double>::infinity());
    SDL_Window* window = GameWindow();
    int windowW = 1;
    int windowH = 1;
    int drawableW = 1;
    int drawableH = 1;
    if (window) {
        SDL_GetWindowSize(window, &windowW, &windowH);
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    }
    const float sx = static_cast<float>(windowW) / static_cast<float>(std::max(1, drawableW));
    const float sy = static_cast<float>(windowH) / static_cast<float>(std::max(1, drawableH));
    Release release;
    release.time = now + kHoldSeconds;
    release.x = static_cast<int>(std::lround(at.x * sx));
    release.y = static_cast<int>(std::lround((static_cast<float>(drawableH) - at.y) * sy));
    PushButton(SDL_MOUSEBUTTONDOWN, release.x, release.y);
    m_releases.push_back(release);
}

void WindowTaps::Deliver(double now) {
    auto due = std::stable_partition(m_releases.begin(), m_releases.end(),
                                     [now](const Release& r) { return r.time <= now; });
    for (auto it = m_releases.begin(); it != due; ++it) {
        PushButton(SDL_MOUSEBUTTONUP, it->x, it->y);
    }
    m_releases.erase(m_releases.begin(), due);
}

}  // namespace colorgame
