/*
 * Owns the coroutine frames of started routines and resumes them. Start runs a routine up to its
 * first wait at once; after that Step checks the host, wait frame and predicate of each entry and
 * resumes those that are due. Finish sets the finished flag and destroys the frame, but the entry
 * stays in the list until Step or Clear removes it, so the index loops keep their place when a
 * routine starts or stops others.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineState::~RoutineState() {
    if (handle) {
        handle.destroy();
    }
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

std::int64_t RoutineScheduler::frame() const {
    World* w = World::TryCurrent();
    return w ? w->Service<Time>().frameCount : 0;
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    return StartHandle(host, routine.Release());
}

RoutineHandle RoutineScheduler::StartHandle(Component* host,
                                            std::coroutine_handle<Routine::promise_type> h) {
    if (!h) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->host = host;
    // StopAll matches on this plain address, which can still be compared after the Ref reads as
    // empty.
    state->hostKey = host;
    state->scheduler = this;
    // Must be set before the first resume: await_transform records each wait through this pointer.
    h.promise().state = state.get();
    m_routines.push_back(state);
    RoutineHandle result{std::weak_ptr<RoutineState>(state)};
    Resume(*state);  // runs up to the first wait
    return result;
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.ready = nullptr;
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.handle.done()) {
        if (auto error = state.handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                LogError(std::string("A routine stopped with an exception: ") + e.what());
            } catch (...) {
                LogError("A routine stopped with an unknown exception");
            }
        }
        Finish(state);
    } else if (state.stopRequested) {
        Finish(state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    state.ready = nullptr;
    // Cleared before destroy: destructors in the frame may call back into the scheduler.
    auto h = std::exchange(state.handle, {});
    if (h) {
        h.destroy();
    }
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    auto state = routine.m_state.lock();
    if (!state || state->finished) {
        return;
    }
    if (state->running) {
        state->stopRequested = true;  // it is on the stack: finish when it suspends
    } else {
        Finish(*state);
    }
}

void RoutineScheduler::StopAll(const Component* host) {
    if (!host) {
        return;
    }
    // Index loop: stopping one may start or stop others from destructors.
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        // The copy keeps the state alive, and the reference to it valid, if the vector grows or is
        // emptied during Finish.
        auto state = m_routines[i];
        if (state->hostKey == host && !state->finished) {
            if (state->running) {
                state->stopRequested = true;
            } else {
                Finish(*state);
            }
        }
    }
}

void RoutineScheduler::Step() {
    const std::int64_t now = frame();
    // Routines started during this step were run up to their first wait already.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count && i < m_routines.size(); ++i) {
        auto state = m_routines[i];
        if (state->finished) {
            continue;
        }
        // A routine started with a null host is ended here too, so it gets no further than its
        // first wait.
        if (!state->host) {
            Finish(*state);
            continue;
        }
        // A wait begun in frame 10 is skipped while now is 10 and looked at from frame 11 on, even
        // if its predicate already holds.
        if (state->waitFrame >= now) {
            continue;
        }
        if (state->ready && !state->ready()) {
            continue;
        }
        if (state->finished) {
            continue;  // the predicate stopped it
        }
        Resume(*state);
    }
    m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(),
                                    [](const auto& s) { return s->finished; }),
                     m_routines.end());
}

// A running routine cannot be destroyed from inside its own resume. The caller of Resume still
// holds its state, and the RoutineState destructor frees the frame if it has not ended by then.
void RoutineScheduler::Clear() {
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        auto state = m_routines[i];
        if (!state->finished && !state->running) {
            Finish(*state);
        }
    }
    m_routines.clear();
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(m_routines.begin(), m_routines.end(),
                                                  [](const auto& s) { return !s->finished; }));
}

}  // namespace engine
