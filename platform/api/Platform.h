#pragma once
// What a host (desktop window, headless test host, phone) provides to the engine and game.
// The interfaces of this folder use nothing else of the project: the engine and the game
// depend on them, and the backends in the other platform folders implement them.

#include "platform/api/AudioDevice.h"
#include "platform/api/Clock.h"
#include "platform/api/Device.h"
#include "platform/api/HostActivity.h"
#include "platform/api/Input.h"

namespace platform {

class Renderer;

class Platform {
public:
    virtual ~Platform() = default;
    virtual Clock& clock() = 0;
    virtual Input& input() = 0;
    virtual Device& device() = 0;
    virtual HostActivity& host() = 0;
    virtual AudioDevice& audio() = 0;
    // The GPU renderer, or null when the host draws nothing.
    virtual Renderer* renderer() { return nullptr; }
    // Takes OS events (window, touches, lifecycle) so that the frame's input phase sees them.
    virtual void PumpEvents() {}
    // False once the user or the OS asked the app to close.
    virtual bool running() const { return true; }
    // The HostLoop this host is attached to is being destroyed: the host must not call it again.
    virtual void LoopGone() {}
};

}  // namespace platform
