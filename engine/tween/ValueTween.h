#pragma once
// A tween of one value reached through a getter and a setter: floats, vectors, colours, fill
// amounts, anything with +, - and * float. The start value is read when the delay first passes
// unless From() gave one.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// The arithmetic a tween needs of its value type. The default uses +, - and * float;
// specialise it for types without them (see ColorTween.h).
template <typename T>
struct TweenMath {
    // Exact at e = 0 and e = 1, so tweens land on their end values.
    static T Lerp(const T& a, const T& b, float e) {
        if (e == 0.0f) {
            return a;
        }
        if (e == 1.0f) {
            return b;
        }
        return a + (b - a) * e;
    }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float s) { return a * s; }
};

template <>
inline float TweenMath<float>::Lerp(const float& a, const float& b, float e) {
    return std::lerp(a, b, e);
}

template <typename T>
class ValueTween final : public Tween {
public:
    using Getter = Delegate<T()>;
    using Setter = Delegate<void(T)>;

    // Not registered with a manager; see TweenManager::To for the usual way in.
    static std::shared_ptr<ValueTween> Create(Getter getter, Setter setter, T to, double duration) {
        return std::shared_ptr<ValueTween>(
            new ValueTween(std::move(getter), std::move(setter), std::move(to), duration));
    }

    // Starts from this value instead of the getter's.
    ValueTween& From(T from) {
        m_from = std::move(from);
        m_hasFrom = true;
        return *this;
    }
    // The end value is start + the given one.
    ValueTween& SetRelative(bool relative = true) {
        m_relative = relative;
        return *this;
    }

    const T& StartValue() const { return m_from; }
    const T& EndValue() const { return m_to; }

protected:
    double LoopLength() const override { return m_duration; }

    void OnFirstPlay() override {
        if (!m_hasFrom && m_getter) {
            m_from = m_getter();
        }
        if (m_relative) {
            m_to = TweenMath<T>::Add(m_from, m_to);
            m_relative = false;
        }
    }

    void Apply(double playhead, double, bool, int loopIndex) override {
        float progress = 1.0f;
        if (m_duration > 0.0) {
            progress = static_cast<float>(playhead / m_duration);
        } else if (GetLoopType() == LoopType::Yoyo && loopIndex % 2 == 1) {
            progress = 0.0f;
        }
        using M = TweenMath<T>;
        T value = M::Lerp(m_from, m_to, Evaluate(GetEase(), progress));
        if (GetLoopType() == LoopType::Incremental && loopIndex > 0) {
            value = M::Add(value, M::Scale(M::Sub(m_to, m_from), static_cast<float>(loopIndex)));
        }
        if (m_setter) {
            m_setter(value);
        }
    }

private:
    ValueTween(Getter getter, Setter setter, T to, double duration)
        : m_getter(std::move(getter)),
          m_setter(std::move(setter)),
          m_from(to),
          m_to(std::move(to)),
          m_duration(std::max(0.0, duration)) {}

    Getter m_getter;
    Setter m_setter;
    T m_from;
    T m_to;
    double m_duration;
    bool m_hasFrom = false;
    bool m_relative = false;
};

}  // namespace engine::tween
