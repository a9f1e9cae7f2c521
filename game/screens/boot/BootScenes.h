#pragma once
// The three scenes of a launch: the consent screen, the splash ("SplashAd") and the main scene
// with the application root, the coloring scene, the gesture input and the cameras.

#include <string>

namespace platform {
class ImageCodec;
}

struct BootScenes {
    static constexpr const char* MainSceneName = "Main";

    // Registers the three scenes with the current engine and installs the coloring scene as
    // the game screen's view of it. `codec` (kept by the caller) encodes snapshots.
    static void Register(const platform::ImageCodec* codec);
    // Queues the consent screen, the first scene of a launch.
    static void LoadFirst();
};
