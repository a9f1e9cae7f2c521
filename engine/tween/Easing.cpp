/*
 * Turns linear progress into eased progress through a table of function pointers indexed by Ease.
 * The in curves, the straight line and OutBounce are written out; templates mirror the in curves,
 * and InBounce is OutBounce flipped. Evaluate settles both ends before it consults the table, so a
 * row is called only with t strictly between 0 and 1.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Linear(float t) {
    return t;
}

float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InSine(float t) {
    // InOut passes exactly 1 at its midpoint, where the float cosine is not quite 0; the guard
    // keeps the two halves meeting at 0.5.
    return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPi * 0.5f);
}
float InExpo(float t) {
    // Without the guard, t = 0 would give 2^-10, about 0.001, instead of 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float InBack(float t) {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // A quarter period of phase puts the sine at -1 when t = 1, so the negated product arrives at
    // 1 as the growing swing peaks.
    const float s = kElasticPeriod / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / kElasticPeriod);
}

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        // Recentres t on this arc's low point: at t = 1.5 / 2.75 the value dips to 0.75, and it is
        // back at 1 where the next arc takes over.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

using Curve = float (*)(float);

// Out and in-out forms are built from the in form, so each family is written once.
template <Curve In>
float Out(float t) {
    return 1.0f - In(1.0f - t);
}

template <Curve In>
float InOut(float t) {
    // For InQuad, t = 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? In(2.0f * t) * 0.5f : 1.0f - In(2.0f - 2.0f * t) * 0.5f;
}

// A row carries no Ease value, so its position is the only link to the enum; a new Ease needs its
// row at the same place.
struct Entry {
    Curve curve;
    const char* name;
};

// One row per Ease value, in declaration order.
constexpr std::array<Entry, static_cast<std::size_t>(Ease::Count)> kTable{{
    {&Linear, "Linear"},
    {&InQuad, "InQuad"},
    {&Out<InQuad>, "OutQuad"},
    {&InOut<InQuad>, "InOutQuad"},
    {&InCubic, "InCubic"},
    {&Out<InCubic>, "OutCubic"},
    {&InOut<InCubic>, "InOutCubic"},
    {&InQuart, "InQuart"},
    {&Out<InQuart>, "OutQuart"},
    {&InOut<InQuart>, "InOutQuart"},
    {&InQuint, "InQuint"},
    {&Out<InQuint>, "OutQuint"},
    {&InOut<InQuint>, "InOutQuint"},
    {&InSine, "InSine"},
    {&Out<InSine>, "OutSine"},
    {&InOut<InSine>, "InOutSine"},
    {&InExpo, "InExpo"},
    {&Out<InExpo>, "OutExpo"},
    {&InOut<InExpo>, "InOutExpo"},
    {&InBack, "InBack"},
    {&Out<InBack>, "OutBack"},
    {&InOut<InBack>, "InOutBack"},
    {&InElastic, "InElastic"},
    {&Out<InElastic>, "OutElastic"},
    {&InOut<InElastic>, "InOutElastic"},
    {&InBounce, "InBounce"},
    {&OutBounce, "OutBounce"},
    {&InOut<InBounce>, "InOutBounce"},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) {
        return 0.0f;  // also catches NaN
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    const auto index = static_cast<std::size_t>(ease);
    // An out-of-range value, Ease::Count included, plays linearly.
    return index < kTable.size() ? kTable[index].curve(t) : t;
}

const char* EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kTable.size() ? kTable[index].name : "Unknown";
}

}  // namespace engine::tween
