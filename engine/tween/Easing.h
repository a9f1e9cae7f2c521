#pragma once
// Easing curves: each maps linear progress t in [0, 1] to eased progress, with f(0) = 0 and
// f(1) = 1 exactly so that tweens land on their end values. Back and elastic overshoot.

#include <cstdint>

namespace engine::tween {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// How far the back curves pull past their ends (the common 1.70158: about 10 % overshoot).
inline constexpr float kBackOvershoot = 1.70158f;
// Elastic curves: one oscillation every 0.3 of the duration.
inline constexpr float kElasticPeriod = 0.3f;

// Eased progress for t; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

const char* EaseName(Ease ease);

}  // namespace engine::tween
