/*
 * Collects a frame's touches, wheel turns and text, then feeds the first two to the gesture host.
 * Current creates the service and hooks both steps into the engine's loop; an instance made
 * directly has no hooks and must be driven by calling TakeTouches, then RunGestures. The frame's
 * lists are the only link between the steps and stay readable until the next TakeTouches.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/api/Platform.h"

namespace engine::input {

InputSystem& InputSystem::Current() {
    World& world = World::Current();
    if (InputSystem* existing = world.FindService<InputSystem>()) {
        return *existing;
    }
    // The engine first, so that it outlives this service and the handlers can be removed.
    Engine& engine = Engine::Current();
    InputSystem& input = world.Emplace<InputSystem>();
    engine.loop().AddPhaseHandler(FramePhase::Input,
                                  Action::Bind<&InputSystem::OnInputPhase>(&input));
    engine.loop().AddPhaseHandler(FramePhase::Gestures,
                                  Action::Bind<&InputSystem::OnGesturePhase>(&input));
    // Tells the destructor that there are handlers to remove, and lets TakeTouches fall back to
    // the engine's platform.
    input.m_hooked = true;
    return input;
}

InputSystem::~InputSystem() {
    if (!m_hooked) {
        return;
    }
    if (World* world = World::TryCurrent()) {
        if (Engine* engine = world->FindService<Engine>()) {
            // Bound exactly as in Current, to the same method and object, so that the loop can
            // match the handler to remove.
            engine->loop().RemovePhaseHandler(FramePhase::Input,
                                              Action::Bind<&InputSystem::OnInputPhase>(this));
            engine->loop().RemovePhaseHandler(FramePhase::Gestures,
                                              Action::Bind<&InputSystem::OnGesturePhase>(this));
        }
    }
}

void InputSystem::TakeTouches() {
    // Cleared before looking for a source, so a frame without one is empty instead of repeating
    // the last.
    m_frameTouches.clear();
    m_frameWheel.clear();
    m_frameText.clear();
    platform::Input* source = m_source;
    if (!source && m_hooked) {
        if (World* world = World::TryCurrent()) {
            if (Engine* engine = world->FindService<Engine>(); engine && engine->platform()) {
                source = &engine->platform()->input();
                // Refreshed on each take from the platform; with a source set by hand the host
                // keeps the dpi it has.
                m_gestures.SetDpi(engine->platform()->device().dpi());
            }
        }
    }
    if (!source) {
        return;
    }
    for (const platform::TouchRecord& r : source->TakeTouches()) {
        m_frameTouches.push_back(Touch::FromRecord(r));
    }
    for (const platform::WheelRecord& r : source->TakeWheel()) {
        m_frameWheel.push_back(Wheel::FromRecord(r));
    }
    m_frameText = source->TakeText();
}

// Touches go first so that a pinch knows about fingers that landed this frame and ignores the
// wheel. Update comes last because it turns the recorded moves into gesture movement. The lists
// are not emptied, so a second call would feed the same input again.
void InputSystem::RunGestures(double now) {
    for (const Touch& touch : m_frameTouches) {
        m_gestures.ProcessTouch(touch);
    }
    for (const Wheel& wheel : m_frameWheel) {
        // With no claim set, each turn goes to the recognisers.
        if (!(wheelClaim && wheelClaim(wheel))) {
            m_gestures.ProcessWheel(wheel);
        }
    }
    m_gestures.Update(now);
}

void InputSystem::OnInputPhase() {
    TakeTouches();
}

// Touch times are platform clock seconds; the frame's clock reading is on the same clock.
void InputSystem::OnGesturePhase() {
    RunGestures(Time::Current().realtimeSinceStartup);
}

}  // namespace engine::input
