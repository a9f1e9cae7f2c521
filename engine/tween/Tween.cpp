#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::tween {
namespace {

// A huge step through an infinite tween only replays the last loops; the ones before it
// would be overwritten at once anyway.
constexpr int kMaxLoopsPerStep = 1000;
constexpr double kMaxLoopIndex = 1e9;

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    m_ease = ease;
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    m_delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    m_loops = loops < 0 ? kInfiniteLoops : std::max(1, loops);
    m_loopType = type;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    m_target = target;
    return *this;
}

Tween& Tween::SetLink(Delegate<bool()> alive) {
    m_alive = std::move(alive);
    return *this;
}

Tween& Tween::OnStart(Action action) {
    m_onStart = std::move(action);
    return *this;
}

Tween& Tween::OnUpdate(Action action) {
    m_onUpdate = std::move(action);
    return *this;
}

Tween& Tween::OnStepComplete(Action action) {
    m_onStepComplete = std::move(action);
    return *this;
}

Tween& Tween::OnComplete(Action action) {
    m_onComplete = std::move(action);
    return *this;
}

Tween& Tween::OnKill(Action action) {
    m_onKill = std::move(action);
    return *this;
}

int Tween::EffectiveLoops() const {
    if (m_loops >= 0) {
        return std::max(1, m_loops);
    }
    // Infinite: not inside a sequence (whose length must be known) nor without length.
    return (m_parent != nullptr || LoopLength() <= 0.0) ? 1 : kInfiniteLoops;
}

double Tween::FullDuration() const {
    const int loops = EffectiveLoops();
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return m_delay + std::max(0.0, LoopLength()) * loops;
}

double Tween::Playhead(int loop, double local) const {
    const bool backwards = m_loopType == LoopType::Yoyo && (loop % 2) == 1;
    return backwards ? LoopLength() - local : local;
}

void Tween::Fire(const Action& action) {
    if (action && !m_killed) {
        action();
    }
}

bool Tween::CheckLink() {
    if (m_killed) {
        return false;
    }
    if (m_alive && !m_alive()) {
        Kill();
        return false;
    }
    return true;
}

void Tween::Complete() {
    if (m_killed) {
        return;
    }
    const double full = FullDuration();
    if (std::isfinite(full)) {
        Goto(full);
    }
    Kill();
}

void Tween::Kill(bool complete) {
    if (complete) {
        Complete();
        return;
    }
    if (m_killed) {
        return;
    }
    m_killed = true;
    if (!m_killNotified) {
        m_killNotified = true;
        if (m_onKill) {
            m_onKill();
        }
    }
}

double Tween::Step(double dt) {
    if (m_killed) {
        return 0.0;
    }
    const double target = m_position + std::max(0.0, dt);
    Goto(target);
    const double full = FullDuration();
    return (m_complete && std::isfinite(full)) ? std::max(0.0, target - full) : 0.0;
}

void Tween::Goto(double position) {
    if (!CheckLink()) {
        return;
    }
    const double full = FullDuration();
    const double p = std::min(position, full);
    const double prev = m_position;
    if (p == prev && m_started && !m_fromStart) {
        return;
    }
    if (p < m_delay) {
        m_position = std::max(0.0, p);
        if (m_started && !m_fromStart) {
            // Rewound to before the start (a parent playing backwards): show the start state.
            // Callbacks see the stretch of the first loop between the old position and 0.
            const double prevPlayhead = std::min(std::max(0.0, prev - m_delay), LoopLength());
            m_complete = false;
            m_completedLoops = 0;
            Apply(Playhead(0, 0.0), prevPlayhead, false, 0);
            m_fromStart = true;
        }
        return;
    }
    const bool fresh = !m_started || m_fromStart;
    m_position = p;
    if (!m_started) {
        m_started = true;
        OnFirstPlay();
        Fire(m_onStart);
        if (m_killed) {
            return;
        }
    }
    m_fromStart = false;
    const double t = p - m_delay;
    const double tPrev = fresh ? 0.0 : std::max(0.0, prev - m_delay);
    RunLoops(tPrev, t, fresh);
    Fire(m_onUpdate);
}

void Tween::RunLoops(double from, double to, bool fresh) {
    const double length = LoopLength();
    const int loops = EffectiveLoops();
    const double total = loops < 0 ? std::numeric_limits<double>::infinity() : length * loops;

    if (length <= 0.0) {
        // Nothing to animate over: show the end at once.
        const int last = std::max(0, loops - 1);
        Apply(0.0, 0.0, fresh, last);
        if (!m_killed && !m_complete) {
            m_completedLoops = std::max(1, loops);
            m_complete = true;
            Fire(m_onStepComplete);
            Fire(m_onComplete);
        }
        return;
    }

    const auto loopAt = [&](double t, double& local) {
        if (t >= total) {
            local = length;
            return loops - 1;
        }
        // Clamped before the cast: an endless tween of a tiny length could count past int.
        const int loop = static_cast<int>(std::min(std::floor(t / length), kMaxLoopIndex));
        local = std::clamp(t - loop * length, 0.0, length);
        return loop;
    };

    double local = 0.0;
    double prevLocal = 0.0;
    const int loop = loopAt(to, local);
    int prevLoop = loopAt(from, prevLocal);

    if (to < from) {
        // Backwards (a parent sequence playing in reverse): values are absolute, so only the
        // state at the new position matters; callbacks see the stretch within this loop.
        m_complete = false;
        m_completedLoops = loop;
        const double prevPlayhead =
            prevLoop == loop ? Playhead(loop, prevLocal) : Playhead(loop, length);
        Apply(Playhead(loop, local), prevPlayhead, false, loop);
        return;
    }

    bool inclusive = fresh;
    if (loop - prevLoop > kMaxLoopsPerStep) {
        prevLoop = loop - kMaxLoopsPerStep;
        prevLocal = 0.0;
        inclusive = m_loopType != LoopType::Yoyo;
    }
    for (int l = prevLoop; l < loop; ++l) {
        Apply(Playhead(l, length), Playhead(l, prevLocal), inclusive, l);
        if (m_killed) {
            return;
        }
        m_completedLoops = l + 1;
        Fire(m_onStepComplete);
        if (m_killed) {
            return;
        }
        prevLocal = 0.0;
        // A yoyo turn continues from the same point; a restart begins the loop afresh.
        inclusive = m_loopType != LoopType::Yoyo;
    }
    Apply(Playhead(loop, local), Playhead(loop, prevLocal), inclusive, loop);
    if (m_killed) {
        return;
    }
    if (to >= total && !m_complete) {
        m_completedLoops = loops;
        m_complete = true;
        Fire(m_onStepComplete);
        Fire(m_onComplete);
    }
}

void Tween::Rewind() {
    if (!m_started || m_killed) {
        return;
    }
    if (!m_fromStart) {
        Goto(-1.0);
    }
    m_position = 0.0;
    m_complete = false;
    m_completedLoops = 0;
    m_fromStart = true;
}

}  // namespace engine::tween
