#pragma once
// A value with a getter and a setter to animate, and helpers to build float tweens over it.

#include <memory>

#include "engine/tween/TweenManager.h"

namespace engine::tween::testing {

struct Box {
    float value = 0.0f;
    int sets = 0;
    float Get() const { return value; }
    void Set(float v) {
        value = v;
        ++sets;
    }
};

inline std::shared_ptr<ValueTween<float>> FloatTo(Box& box, float to, double duration) {
    auto t = ValueTween<float>::Create(Delegate<float()>::Bind<&Box::Get>(&box),
                                       Delegate<void(float)>::Bind<&Box::Set>(&box), to, duration);
    t->SetEase(Ease::Linear).SetTarget(&box);
    return t;
}

// Counts calls; Bind<&Counter::Hit>(&counter) is an Action.
struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
    Action AsAction() { return Action::Bind<&Counter::Hit>(this); }
};

}  // namespace engine::tween::testing
