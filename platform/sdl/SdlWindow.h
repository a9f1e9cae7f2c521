#pragma once
// The desktop window: an SDL2 window in portrait (the 1440 x 2560 reference scaled to fit the
// screen, resizable) with a GLES 3 context and vsync. It turns touches into touch records and
// the mouse into one finger (touch times are the events' own, so a quick flick keeps its
// speed); wheel turns are reported over the pointer (the gestures zoom by them, scroll views
// scroll); ctrl-drag is a two-finger pinch about where it began, dragging up zooming in and down
// out, smoothly. Typed text, the IME's composition, backspace and enter become text records.
// Closing the window asks the app to quit; focus changes and minimising are reported.

#include <functional>
#include <string>
#include <vector>

#include "platform/api/Clock.h"
#include "platform/api/Device.h"
#include "platform/api/Input.h"

namespace platform {

class SdlWindow final : public Input, public Clock, public Device {
public:
    static constexpr int kReferenceWidth = 1440;
    static constexpr int kReferenceHeight = 2560;

    // Throws std::runtime_error when SDL, the window or the GLES 3 context cannot be had.
    explicit SdlWindow(const std::string& title);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The GL driver and SDL's back ends are unloaded when SDL shuts down; the blocks they keep
    // for the process's life would then be reported as leaks of unknown origin, which no
    // suppression can tell from ours. In sanitizer builds this keeps every library loaded so
    // far loaded, so the reports name the library (called when the window goes; call it
    // before shutting down other SDL parts first).
    static void KeepLoadedLibraries();

    // Handles pending OS events. Returns false once the window was closed.
    bool PumpEvents();
    bool quitRequested() const { return m_quit; }
    void SwapBuffers();

    // Called with true / false when the window gains / loses input focus.
    std::function<void(bool)> onFocus;
    // Called with true when the window is minimised (or the OS sends the app to the
    // background) and with false when it comes back.
    std::function<void(bool)> onPause;
    bool minimised() const { return m_minimised; }

    // Drawable size in pixels (can differ from the window size on high-dpi screens).
    int drawableWidth() const;
    int drawableHeight() const;

    // Input
    std::vector<TouchRecord> TakeTouches() override;
    std::vector<TextRecord> TakeText() override;
    std::vector<WheelRecord> TakeWheel() override;
    // Clock
    double Now() const override;
    // Device
    int screenWidth() const override { return drawableWidth(); }
    int screenHeight() const override { return drawableHeight(); }
    float dpi() const override;
    int systemMemoryMB() const override;
    int targetFrameRate() const override { return m_targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) override { m_targetFrameRate = framesPerSecond; }
    // There is nothing to shake: the request is only counted.
    void Vibrate() override { ++m_vibrations; }
    int vibrations() const { return m_vibrations; }
    void OpenURL(const std::string& url) override;

private:
    // x, y in window points; timestamp is the event's (SDL ticks).
    void Push(int id, TouchPhase phase, float x, float y, unsigned timestamp);
    void PinchStep(float centreX, float centreY, float spread, TouchPhase phase,
                   unsigned timestamp);
    double EventTime(unsigned timestamp) const;
    void SetMinimised(bool minimised);

    void* m_window = nullptr;
    void* m_context = nullptr;
    bool m_quit = false;
    bool m_minimised = false;
    int m_vibrations = 0;
    int m_targetFrameRate = 60;
    std::vector<TouchRecord> m_touches;
    std::vector<TextRecord> m_text;
    std::vector<WheelRecord> m_wheel;
    bool m_mouseDown = false;
    // ctrl-drag pinch: fingers mirrored about where the drag began.
    bool m_ctrlPinch = false;
    float m_pinchCentreX = 0.0f;
    float m_pinchCentreY = 0.0f;
};

}  // namespace platform
