#pragma once
// Routines: C++20 coroutines that run across frames on the main thread. A routine is a
// function returning engine::Routine that co_awaits one of the waits below; it is started on a
// host component (Component::StartCoroutine) and stepped by the frame loop after the
// components' Update. States: running, waiting, done, stopped.
//
// Keep a routine's inputs in its parameters (copied into the frame) or in its host: a
// capturing lambda coroutine reads its captures from the lambda object, which may be gone.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// Resume on the next frame.
struct WaitFrame {};

// Resume on the first frame at which this many engine seconds have passed; never in the
// frame that started the wait, so a wait shorter than a frame still waits one frame.
struct WaitSeconds {
    double seconds = 0.0;
};

// Resume on the first later frame at which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};

// A completion flag shared between whoever finishes some work and the routines waiting on it.
class Completion {
public:
    Completion() : m_done(std::make_shared<bool>(false)) {}
    void Complete() { *m_done = true; }
    bool IsDone() const { return *m_done; }

private:
    std::shared_ptr<bool> m_done;
};

// Anything with `bool IsDone() const` (a pending request, a scene load) can be awaited.
template <typename T>
concept PendingWork = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

// A reference to a started routine. Empty once the routine is done or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    explicit operator bool() const { return IsRunning(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return !a.m_state.owner_before(b.m_state) && !b.m_state.owner_before(a.m_state);
    }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
    std::weak_ptr<RoutineState> m_state;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineState* state;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    // A nested routine: starts on the same host and the caller waits until it is done.
    struct ChildAwaiter {
        RoutineState* state;
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<>);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(WaitFrame);
        WaitAwaiter await_transform(WaitSeconds wait);
        WaitAwaiter await_transform(WaitUntil wait);
        WaitAwaiter await_transform(const RoutineHandle& other);
        WaitAwaiter await_transform(Completion completion);
        template <PendingWork T>
        WaitAwaiter await_transform(const T& work) {
            // The work object must outlive the wait; requests are kept by their owners.
            const T* p = &work;
            return await_transform(WaitUntil{[p] { return p->IsDone(); }});
        }
        ChildAwaiter await_transform(Routine&& child) {
            return ChildAwaiter{state, child.Release()};
        }
    };

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

}  // namespace engine
