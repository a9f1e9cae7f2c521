/*
 * Drives one frame at a time through the component hooks, phase handlers and routines, and keeps
 * the lists behind them. Live components sit in m_behaviours as raw pointers, each knowing its own
 * index through m_slot; removal leaves a null hole, so a pass by index stays valid while hooks
 * enable and disable components. Starts and destructions are queued as Refs and drained at fixed
 * points of the frame, where each Ref is checked before use.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "platform/api/Clock.h"

namespace engine {

namespace {
// A little slack so that frame lengths summing to a whole number of steps run all of them.
constexpr double kStepTolerance = 1e-9;

// A std::exception from one component's hook is logged, and the pass goes on to the next
// component.
template <typename F>
void Guarded(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogError(std::string(hook) + " of a component on '" + c->node()->name() +
                 "' threw: " + e.what());
    }
}
}  // namespace

FrameLoop::FrameLoop(Engine& engine) : m_engine(engine) {}

void FrameLoop::AddPhaseHandler(FramePhase phase, const Action& handler) {
    if (handler) {
        m_handlers[static_cast<int>(phase)].push_back(handler);
    }
}

// Removes only the first equal handler, so one added twice has to be removed twice.
bool FrameLoop::RemovePhaseHandler(FramePhase phase, const Action& handler) {
    auto& list = m_handlers[static_cast<int>(phase)];
    auto it = std::find(list.begin(), list.end(), handler);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

void FrameLoop::SetClock(const platform::Clock* clock) {
    m_clock = clock;
    if (clock) {
        // The next frame measures its length from now.
        m_started = true;
        m_lastNow = clock->Now();
    }
}

void FrameLoop::Frame() {
    if (!m_clock) {
        LogError("FrameLoop::Frame needs a clock: call SetClock first");
        return;
    }
    RunFrameAt(m_clock->Now());
}

void FrameLoop::RunPhase(FramePhase phase) {
    // A copy: handlers added or removed by a handler take effect next time.
    std::vector<Action> handlers = m_handlers[static_cast<int>(phase)];
    for (const Action& h : handlers) {
        h();
    }
}

template <typename F>
void FrameLoop::ForEachLive(F&& f) {
    // A count rather than a flag, so that passes may nest. While it is above zero Compact does
    // nothing, because moving entries would make the running index skip components.
    ++m_iterating;
    // Components enabled during the pass wait for the next frame (and their Start).
    const std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read afresh from the vector at each index: a hook may have nulled this slot, or grown
        // the vector and moved its storage.
        Component* c = m_behaviours[i];
        if (c && c->m_started) {
            f(c);
        }
    }
    --m_iterating;
    Compact();
}

void FrameLoop::RunStarts() {
    while (!m_pendingStart.empty()) {
        std::vector<Ref<Component>> pending;
        // The swap gives components enabled by a Start hook a fresh list to queue in, and the
        // outer loop starts those in the same call.
        pending.swap(m_pendingStart);
        for (auto& ref : pending) {
            Component* c = ref.Get();
            // A component disabled before its Start gets it when it is next enabled.
            if (c && c->m_live && !c->m_started) {
                c->m_started = true;
                Guarded(c, "Start", [c] { c->Start(); });
            }
        }
    }
}

void FrameLoop::FixedStep() {
    Time& time = Time::Current();
    double frameDelta = time.deltaTime;
    // Code that reads deltaTime within a fixed step gets the step length; the frame's own value is
    // put back afterwards. fixedTime advances only after the hooks and handlers, so they see the
    // time at which the step begins.
    time.deltaTime = time.fixedDeltaTime;
    ForEachLive([](Component* c) { Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
    RunPhase(FramePhase::FixedStep);
    time.fixedTime += time.fixedDeltaTime;
    time.deltaTime = frameDelta;
    ++m_fixedStepCount;
}

void FrameLoop::RunFrameAt(double now) {
    if (m_inFrame) {
        LogError("A frame was started from inside a frame; ignored");
        return;
    }
    Time& time = Time::Current();
    double dt = 0.0;
    if (m_started) {
        // A clock reading that goes backwards counts as no time passed.
        dt = std::max(0.0, now - m_lastNow);
    }
    m_started = true;
    // Updated in paused frames too, so the first frame after a pause does not include the time
    // spent paused.
    m_lastNow = now;
    time.realtimeSinceStartup = now;
    m_inFrame = true;
    m_fixedStepsLastFrame = 0;

    if (!m_paused) {
        ++time.frameCount;  // the input phase already sees the number of this frame
    }
    m_engine.scenes().ProcessLoads();
    RunPhase(FramePhase::Input);

    // Tested after the Input phase, so a pause or resume made by an input handler already decides
    // how this frame goes on.
    if (m_paused) {
        time.deltaTime = 0.0;
        FlushDestroyed();
        RunPhase(FramePhase::Render);
        m_inFrame = false;
        return;
    }

    time.deltaTime = dt;
    time.time += dt;

    // Runs ahead of the fixed steps so that newly enabled components get Start before their first
    // FixedUpdate. The later call serves those enabled by fixed steps or gesture handlers, before
    // Update.
    RunStarts();
    // Fixed steps: catch up on the time since the last frame, but after a very long frame
    // (a debugger stop, a phone waking up) only the last kMaxCatchUpSeconds are simulated.
    m_accumulator = std::min(m_accumulator + dt, kMaxCatchUpSeconds);
    // With a step of 0.02, a frame of 0.05 s runs two steps and carries 0.01 over to the next. A
    // frame of 12 s is cut to 5 s, which makes 250 steps.
    while (m_accumulator + kStepTolerance >= time.fixedDeltaTime) {
        m_accumulator -= time.fixedDeltaTime;
        FixedStep();
        ++m_fixedStepsLastFrame;
        if (m_paused) {
            break;  // a step paused the app
        }
    }
    // The tolerance can let a step run on slightly too little time, which leaves a tiny negative
    // remainder.
    m_accumulator = std::max(m_accumulator, 0.0);

    RunPhase(FramePhase::Gestures);

    RunStarts();
    ForEachLive([](Component* c) { Guarded(c, "Update", [c] { c->Update(); }); });
    m_engine.routines().Step();
    RunPhase(FramePhase::Update);

    ForEachLive([](Component* c) { Guarded(c, "LateUpdate", [c] { c->LateUpdate(); }); });
    RunPhase(FramePhase::LateUpdate);

    FlushDestroyed();
    RunPhase(FramePhase::Render);
    m_inFrame = false;
}

void FrameLoop::Register(Component* component) {
    // The slot stays at -1 here, which Unregister takes as not being in the list.
    if (m_engine.shuttingDown()) {
        return;
    }
    component->m_slot = static_cast<int>(m_behaviours.size());
    m_behaviours.push_back(component);
}

void FrameLoop::Unregister(Component* component) {
    if (component->m_slot < 0) {
        return;
    }
    m_behaviours[static_cast<std::size_t>(component->m_slot)] = nullptr;
    component->m_slot = -1;
    ++m_holes;
    Compact();
}

void FrameLoop::Compact() {
    if (m_iterating > 0 || m_holes == 0) {
        return;
    }
    // Only worth it once a good share of the list is holes.
    if (m_holes * 4 < m_behaviours.size() && m_holes < 64) {
        return;
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        if (Component* c = m_behaviours[i]) {
            c->m_slot = static_cast<int>(out);
            m_behaviours[out++] = c;
        }
    }
    m_behaviours.resize(out);
    m_holes = 0;
}

void FrameLoop::QueueStart(Component* component) {
    m_pendingStart.emplace_back(component);
}

void FrameLoop::QueueDestroy(Node* node) {
    m_destroyNodes.emplace_back(node);
}

void FrameLoop::QueueDestroy(Component* component) {
    m_destroyComponents.emplace_back(component);
}

void FrameLoop::FlushDestroyed() {
    // OnDestroy hooks may destroy more; keep going until nothing is queued.
    while (!m_destroyComponents.empty() || !m_destroyNodes.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(m_destroyComponents);
        for (auto& ref : components) {
            if (Component* c = ref.Get()) {
                c->node()->RemoveComponent(c);
            }
        }
        std::vector<Ref<Node>> nodes;
        // Swapped out for the same reason as the components: hooks that destroy more objects
        // append to the member list, not to the one being walked.
        nodes.swap(m_destroyNodes);
        for (auto& ref : nodes) {
            if (Node* n = ref.Get()) {
                n->Teardown();
                // Looked up again, since the node may be gone after the code that ran during
                // Teardown. DetachSelf hands over ownership, and the reset frees the node.
                if (Node* still = ref.Get()) {
                    std::unique_ptr<Node> owned = still->DetachSelf();
                    owned.reset();
                }
            }
        }
    }
}

void FrameLoop::ForEverySceneComponent(void (*call)(Component*, bool), bool arg) {
    // A snapshot, because the hooks may change m_behaviours. Components enabled during the calls
    // are left out, and those disabled or freed before their turn are skipped. Unlike in
    // ForEachLive, a component can be called before its Start.
    std::vector<Ref<Component>> live;
    live.reserve(m_behaviours.size());
    for (Component* c : m_behaviours) {
        if (c) {
            live.emplace_back(c);
        }
    }
    for (auto& ref : live) {
        if (Component* c = ref.Get(); c && c->m_live) {
            call(c, arg);
        }
    }
}

void FrameLoop::SetPaused(bool paused) {
    if (m_paused == paused) {
        return;
    }
    // Set before the hooks run, so IsPaused already gives them the new state.
    m_paused = paused;
    ForEverySceneComponent(
        [](Component* c, bool p) {
            Guarded(c, "OnApplicationPause", [c, p] { c->OnApplicationPause(p); });
        },
        paused);
}

void FrameLoop::NotifyFocus(bool hasFocus) {
    ForEverySceneComponent(
        [](Component* c, bool f) {
            Guarded(c, "OnApplicationFocus", [c, f] { c->OnApplicationFocus(f); });
        },
        hasFocus);
}

void FrameLoop::NotifyQuit() {
    ForEverySceneComponent(
        [](Component* c, bool) {
            Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        },
        false);
}

}  // namespace engine
