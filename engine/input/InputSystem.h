#pragma once
// The World's touch input: once per frame, in the input phase, the touches are taken from the
// platform (the engine's attached host, or a source set here) and kept as the frame's touches;
// in the gesture phase they are fed to the gesture host and its recognisers are updated.
// Touches taken while the engine is paused reach no recogniser. Wheel turns go to the
// recognisers too (a pinch takes them as zoom steps) unless the wheel claim says a widget under
// the pointer takes that turn.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/input/GestureHost.h"
#include "engine/input/Touch.h"
#include "platform/api/Input.h"

namespace platform {
class Input;
}

namespace engine::input {

class InputSystem {
public:
    // The current World's input, hooked into its engine's frame loop on first use.
    static InputSystem& Current();

    InputSystem() = default;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;
    ~InputSystem();

    GestureHost& gestures() { return m_gestures; }
    // This frame's touches, in the order they happened.
    const std::vector<Touch>& frameTouches() const { return m_frameTouches; }
    // This frame's mouse wheel turns.
    const std::vector<Wheel>& frameWheel() const { return m_frameWheel; }
    // Asked for each wheel turn before the recognisers see it; true keeps it from them.
    Delegate<bool(const Wheel&)> wheelClaim;
    // The frame's keyboard and IME input, for the focused text field.
    const std::vector<platform::TextRecord>& frameText() const { return m_frameText; }

    // Where touches come from instead of the engine's platform (null: back to the platform).
    void SetSource(platform::Input* source) { m_source = source; }

    // The frame's two steps, public for hosts that run them by hand.
    void TakeTouches();
    void RunGestures(double now);

private:
    void OnInputPhase();
    void OnGesturePhase();

    GestureHost m_gestures;
    std::vector<Touch> m_frameTouches;
    std::vector<Wheel> m_frameWheel;
    std::vector<platform::TextRecord> m_frameText;
    platform::Input* m_source = nullptr;
    bool m_hooked = false;
};

}  // namespace engine::input
