/*
 * Picks a readable label colour by measuring the target's contrast with the paper and, if it is
 * too low, searching for the smallest mix with the ink that reaches the minimum.
 */
#include "game/coloring/scene/LabelTint.h"

#include <algorithm>
#include <cmath>

namespace label_tint {
namespace {

// Undoes the sRGB curve, since luminance weights apply to linear light; clamping keeps
// out-of-range channels from skewing the result.
float Linear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

}  // namespace

float Luminance(const engine::Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color Tint(const engine::Color& target, const engine::Color& ink,
                   const engine::Color& paper, float minContrast) {
    // Mixing a colour with itself changes only alpha, which becomes 1. On white paper a ratio of 3
    // needs luminance of at most 0.30, so pure blue (0.07) returns here and yellow (0.93) goes on.
    const engine::Color plain = Mix(target, target, 0.0f);
    if (ContrastRatio(plain, paper) >= minContrast) {
        return plain;
    }
    // Luminance falls steadily along the mix toward the dark ink: bisect for the least amount,
    // keeping the upper end so the answer always passes.
    float lo = 0.0f;
    // Full ink is never tested: if even that misses the minimum, hi stays 1 and the ink itself is
    // returned.
    float hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (ContrastRatio(Mix(target, ink, mid), paper) >= minContrast) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return Mix(target, ink, hi);
}

}  // namespace label_tint
