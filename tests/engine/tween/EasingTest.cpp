/*
 * Checks the easing curves, first by rules that hold for whole groups and then by single values.
 * Loops run over the numeric values of the enum, so a new curve is tested without a new case. The
 * curves must meet 0 and 1 exactly at the ends, and the families must be related to their In
 * curve.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::tween {
namespace {

// Count has to stay the last entry, with the curves numbered from 0 without gaps.
constexpr int kEaseCount = static_cast<int>(Ease::Count);

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Outside the range clamps instead of extrapolating.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

TEST(EasingTest, OutIsTheMirrorOfInAndInOutPassesTheMiddle) {
    // Families in declaration order: In, Out, InOut after Linear.
    for (int first = static_cast<int>(Ease::InQuad); first < kEaseCount; first += 3) {
        const auto in = static_cast<Ease>(first);
        const auto out = static_cast<Ease>(first + 1);
        const auto inOut = static_cast<Ease>(first + 2);
        SCOPED_TRACE(EaseName(in));
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
            // For InQuad at t = 0.3, In(0.7) is 0.49, so Out(0.3) must be 0.51.
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f);
        }
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
        // The first half of InOut is the In curve at half size: for the quadratic, 0.25 * 0.5 =
        // 0.125.
        EXPECT_NEAR(Evaluate(inOut, 0.25f), Evaluate(in, 0.5f) * 0.5f, 1e-5f);
    }
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        // The two bounce cases are the moments where the curve touches 1 before its end.
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EasingTest, BackAndElasticOvershootButBounceStaysInRange) {
    // The extremes start at the curve's own end values, so they move only if a sample between 0.01
    // and 0.99 goes past them.
    float backMin = 0.0f;
    float outBackMax = 1.0f;
    float elasticMax = 1.0f;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        backMin = std::min(backMin, Evaluate(Ease::InBack, t));
        outBackMax = std::max(outBackMax, Evaluate(Ease::OutBack, t));
        elasticMax = std::max(elasticMax, Evaluate(Ease::OutElastic, t));
        for (Ease bounce : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
            EXPECT_GE(Evaluate(bounce, t), 0.0f);
            EXPECT_LE(Evaluate(bounce, t), 1.0f);
        }
    }
    // The usual back constant dips about 10 % below the start.
    EXPECT_NEAR(backMin, -0.1f, 0.01f);
    EXPECT_NEAR(outBackMax, 1.1f, 0.01f);
    EXPECT_GT(elasticMax, 1.1f);
}

}  // namespace
}  // namespace engine::tween
