/*
 * Turns each co_await in a routine into a wait recorded in its RoutineState: a predicate plus the
 * frame in which the wait began. The coroutine then suspends, and RoutineScheduler::Step resumes
 * it in a later frame once the predicate holds. A nested routine is handed to the same scheduler
 * and stepped on its own while the caller waits.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Routine::WaitAwaiter Wait(RoutineState* state, std::function<bool()> ready) {
    state->ready = std::move(ready);
    state->waitFrame = state->scheduler->frame();
    return Routine::WaitAwaiter{state};
}
}  // namespace

bool RoutineHandle::IsRunning() const {
    auto s = m_state.lock();
    // A finished state can stay allocated until Step erases it, so a successful lock is not
    // enough.
    return s && !s->finished;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) {
        m_handle.destroy();
    }
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitFrame) {
    return Wait(state, nullptr);
}

// From time 0, ten additions of 0.1 in double precision give 0.9999999999999999; the deadline for
// 1 second is 0.999999999, so the tenth frame still meets it.
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    // A small tolerance so that a sum of frame lengths meets a round number of seconds.
    double until = Time::Current().time + wait.seconds - 1e-9;
    return Wait(state, [until] { return Time::Current().time >= until; });
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    return Wait(state, std::move(wait.predicate));
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    return Wait(state, [other] { return !other.IsRunning(); });
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Completion completion) {
    return Wait(state, [completion] { return completion.IsDone(); });
}

// An exception in the child is logged by the scheduler and not rethrown here; the caller carries
// on as after a normal end.
bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    Component* host = state->host.Get();
    RoutineHandle handle = state->scheduler->StartHandle(host, child);
    child = {};
    if (!handle.IsRunning()) {
        return false;  // finished without waiting: carry on at once
    }
    Wait(state, [handle] { return !handle.IsRunning(); });
    return true;
}

}  // namespace engine
