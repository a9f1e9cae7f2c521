#pragma once
// The number labels' texture: the ten digits of the game's font side by side in square cells,
// each glyph inside its cell's side bearings (PaintRoot::txtNumOffset), so the bearings the
// label layout uses are where the ink really ends and neighbouring digits never overlap.

#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "platform/api/Font.h"

namespace paint_digits {

inline constexpr int kDigitCount = 10;
// Side of one digit's cell in pixels: a label quad is square and shows one cell.
inline constexpr int kCellPixels = 64;
// The digits' ink takes at most this share of the cell's height; the rest keeps the wrapped
// row (v from 1 to 2) from bleeding in under bilinear filtering.
inline constexpr float kInkHeight = 0.78f;

// Anti-aliased digits in `ink` (coverage in alpha) on transparent, kCellPixels high and
// kDigitCount cells wide, wrapping. Throws platform::FontError when the font lacks a digit.
std::shared_ptr<engine::Texture> Make(platform::FontFace& font, engine::Color32 ink);

// A strip with no ink, for a run without a font.
std::shared_ptr<engine::Texture> MakeBlank();

}  // namespace paint_digits
