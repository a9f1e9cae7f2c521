#pragma once
// Tinted number labels: the ink colour a label takes from its block's target colour, mixed
// toward the normal label ink just far enough to stay readable on the unpainted paper.

#include "engine/render/Color.h"

namespace label_tint {

// The normal label ink (the digit strip's colour) and the unpainted blocks' paper.
inline constexpr engine::Color kInk{55.0f / 255.0f, 55.0f / 255.0f, 60.0f / 255.0f, 1.0f};
inline constexpr engine::Color kPaper{1.0f, 1.0f, 1.0f, 1.0f};
// The least contrast ratio a tinted label keeps against the paper.
inline constexpr float kMinContrast = 3.0f;

// Relative luminance of an sRGB colour (alpha ignored).
float Luminance(const engine::Color& c);
// Contrast ratio of two colours, 1 to 21.
float ContrastRatio(const engine::Color& a, const engine::Color& b);
// `target` mixed toward `ink` by the least amount that gives at least `minContrast` against
// `paper`; opaque.
engine::Color Tint(const engine::Color& target, const engine::Color& ink = kInk,
                   const engine::Color& paper = kPaper, float minContrast = kMinContrast);

}  // namespace label_tint
