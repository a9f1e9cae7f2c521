#pragma once
// The colour-blind aid's patterns: each colour group gets one, drawn over its unpainted blocks
// and in its palette cell, so two colours that look alike are still told apart. Each pattern
// is a tile that repeats seamlessly; the order puts patterns of different kinds (lines, spots,
// curves, meshes) next to each other, so neighbours in the palette differ most.

#include <cstdint>
#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace block_pattern {

enum class Kind : std::uint8_t {
    Stripes,  // diagonal lines rising to the right
    Rings,
    CrossHatch,
    Grid,
    Diamonds,  // small spots, a lattice turned by 45 degrees
    Waves,
    VerticalStripes,
    Dots,
    Bricks,
    BackStripes,  // diagonal lines falling to the right
};
inline constexpr int kKinds = 10;

// The pattern of colour group `group` (the palette's order): the kinds in order, repeating.
Kind ForGroup(int group);

// Whether the point (u, v) of a tile, each wrapped into [0, 1), is ink.
bool IsInk(Kind kind, float u, float v);
// The ink share of a square of the tile `side` wide with its lower left corner at (u, v),
// sampled 4 x 4 (the images below are made of it).
float Coverage(Kind kind, float u, float v, float side);

// Side of one tile in the atlas, in pixels.
inline constexpr int kTilePixels = 64;
// Every kind's tile side by side in Kind order (kKinds x 1 tiles), white with the ink in
// alpha; made once per World.
std::shared_ptr<engine::Texture> Atlas();

// A round swatch of `kind` for a palette cell: `size` pixels across, `tiles` tiles across its
// width, white with the ink in alpha, transparent outside the circle.
std::shared_ptr<engine::Texture> Swatch(Kind kind, int size, float tiles);

// The ink a pattern is drawn in over a colour: dark over light colours, white over dark ones.
engine::Color InkOver(const engine::Color& colour);

}  // namespace block_pattern
