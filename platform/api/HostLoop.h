#pragma once
// What a host drives: the frame loop of one run (the engine implements it). The host attaches
// itself, runs one frame at a time, passes on the OS lifecycle and polls for the game's quit.
// The platform layer knows only this, never the engine.

namespace platform {

class Platform;

class HostLoop {
public:
    // The host the loop runs on, or null to detach; its clock becomes the loop's clock. When the
    // loop goes while a host is attached, it calls the host's LoopGone().
    virtual void AttachPlatform(Platform* host) = 0;
    virtual Platform* platform() const = 0;

    // Runs one frame at the attached clock's reading (the host has pumped its events).
    virtual void RunFrame() = 0;

    // Lifecycle as the OS reports it; the components hear each.
    virtual void NotifyFocus(bool hasFocus) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void NotifyQuit() = 0;

    // The game asked to end the application (a quit button); hosts poll it after each frame.
    virtual bool quitRequested() const = 0;

protected:
    ~HostLoop() = default;
};

}  // namespace platform
