#pragma once
// The World's running tweens. The frame loop steps them once per frame with the engine's frame
// time (so nothing moves while the engine is paused); finished and killed tweens leave the list.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

class TweenManager {
public:
    // The current World's manager, stepped in the frame loop's update phase with the frame
    // time. A manager made directly (tests) is stepped only by its owner.
    static TweenManager& Current();

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Registers a tween; it plays from the next Update. A tween already in a sequence is
    // refused (the sequence drives it).
    template <typename T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        if (tween && !tween->IsInSequence() && tween->IsActive()) {
            m_tweens.push_back(tween);
        }
        return tween;
    }

    // A registered tween of a value through a getter and a setter.
    template <typename T>
    std::shared_ptr<ValueTween<T>> To(Delegate<T()> getter, Delegate<void(T)> setter, T to,
                                      double duration) {
        return Add(
            ValueTween<T>::Create(std::move(getter), std::move(setter), std::move(to), duration));
    }

    std::shared_ptr<Sequence> NewSequence() { return Add(Sequence::Create()); }

    // Steps every playing tween by dt seconds.
    void Update(double dt);

    // Kill or complete every registered tween whose target is target; returns how many.
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target) { return Kill(target, true); }
    int Pause(const void* target);
    int Play(const void* target);
    bool IsTweening(const void* target) const;
    void KillAll(bool complete = false);

    // Registered tweens that are still alive.
    std::size_t ActiveCount() const;

private:
    void Sweep();
    void OnFrame();

    std::vector<TweenPtr> m_tweens;
    bool m_updating = false;
    bool m_hooked = false;
};

}  // namespace engine::tween
