#pragma once
// The frame loop. Each frame, in order:
//   1. Input: platform messages, HTTP completions and touches (handlers of FramePhase::Input);
//   2. fixed steps of fixedDeltaTime (0.02 s) as many as the elapsed time holds: components'
//      FixedUpdate, then FramePhase::FixedStep handlers. At most kMaxCatchUpSeconds worth run
//      after a very long frame (the rest is dropped); none while paused;
//   3. gesture recognisers (FramePhase::Gestures);
//   4. components' Update, routines, then FramePhase::Update handlers (tweens);
//   5. components' LateUpdate, then FramePhase::LateUpdate handlers;
//   6. objects destroyed during the frame are freed;
//   7. FramePhase::Render handlers (cameras by depth, then UI canvases).
// While paused only the Input and Render phases run and engine time stands still.

#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace platform {
class Clock;
}

namespace engine {

class Component;
class Node;
class Engine;

enum class FramePhase { Input, FixedStep, Gestures, Update, LateUpdate, Render };

class FrameLoop {
public:
    static constexpr double kMaxCatchUpSeconds = 5.0;

    explicit FrameLoop(Engine& engine);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Handlers of a phase run in the order they were added; one added or removed during the
    // phase takes effect the next time the phase runs (the list is copied first).
    void AddPhaseHandler(FramePhase phase, const Action& handler);
    bool RemovePhaseHandler(FramePhase phase, const Action& handler);

    // The clock engine time is read from; the next frame's length is measured from its current
    // reading. Without one, Frame() cannot run.
    void SetClock(const platform::Clock* clock);
    const platform::Clock* clock() const { return m_clock; }

    // One frame at the clock's current reading.
    void Frame();
    // One frame at the given clock reading in seconds (tests and hosts without a Clock).
    void RunFrameAt(double now);

    // Application pause (the app went to the background): components get OnApplicationPause.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }
    void NotifyFocus(bool hasFocus);
    void NotifyQuit();

    int fixedStepsLastFrame() const { return m_fixedStepsLastFrame; }
    std::int64_t fixedStepCount() const { return m_fixedStepCount; }
    bool inFrame() const { return m_inFrame; }

    // Bookkeeping used by components and nodes.
    void Register(Component* component);
    void Unregister(Component* component);
    void QueueStart(Component* component);
    void QueueDestroy(Node* node);
    void QueueDestroy(Component* component);
    // Frees what was destroyed so far (the end-of-frame step; callable between frames).
    void FlushDestroyed();

private:
    void RunPhase(FramePhase phase);
    void RunStarts();
    void FixedStep();
    void Compact();
    template <typename F>
    void ForEachLive(F&& f);
    void ForEverySceneComponent(void (*call)(Component*, bool), bool arg);

    Engine& m_engine;
    const platform::Clock* m_clock = nullptr;
    std::vector<Action> m_handlers[6];

    std::vector<Component*> m_behaviours;  // live components; null slots are compacted later
    std::size_t m_holes = 0;
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Ref<Node>> m_destroyNodes;
    std::vector<Ref<Component>> m_destroyComponents;

    bool m_started = false;  // the first frame only sets the time base
    double m_lastNow = 0.0;
    double m_accumulator = 0.0;
    bool m_paused = false;
    bool m_inFrame = false;
    int m_iterating = 0;
    int m_fixedStepsLastFrame = 0;
    std::int64_t m_fixedStepCount = 0;
};

}  // namespace engine
