#pragma once
// Colour values for tweens: channel by channel, so any colour can be faded or blended through
// a getter and a setter.

#include "engine/render/Color.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

template <>
struct TweenMath<Color> {
    static Color Lerp(const Color& a, const Color& b, float e) {
        return {TweenMath<float>::Lerp(a.r, b.r, e), TweenMath<float>::Lerp(a.g, b.g, e),
                TweenMath<float>::Lerp(a.b, b.b, e), TweenMath<float>::Lerp(a.a, b.a, e)};
    }
    static Color Add(const Color& a, const Color& b) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }
    static Color Sub(const Color& a, const Color& b) {
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    }
    static Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};

}  // namespace engine::tween
