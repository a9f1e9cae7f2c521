#pragma once
// Keeps the running routines of a World and steps them once per frame.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    Ref<Component> host;
    Component* hostKey = nullptr;  // compared only, never dereferenced
    RoutineScheduler* scheduler = nullptr;
    std::function<bool()> ready;  // the current wait; empty = resume at once
    std::int64_t waitFrame = 0;   // frame at which the wait began
    bool running = false;         // inside resume()
    bool finished = false;        // done or stopped
    bool stopRequested = false;

    ~RoutineState();
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* host, Routine routine);
    RoutineHandle StartHandle(Component* host, std::coroutine_handle<Routine::promise_type> h);
    void Stop(const RoutineHandle& routine);
    void StopAll(const Component* host);

    // Resumes every routine whose wait is over (routines started meanwhile wait for the next
    // step); frees finished ones.
    void Step();
    void Clear();

    std::size_t runningCount() const;
    // The frame counter the waits are measured in.
    std::int64_t frame() const;

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> m_routines;
};

}  // namespace engine
