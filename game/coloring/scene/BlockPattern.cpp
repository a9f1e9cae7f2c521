/*
 * Draws repeating tile patterns by formula and bakes them into textures. IsInk decides for a
 * single point, Coverage averages it over a small square to get soft edges, and Atlas and Swatch
 * store that share as the alpha of white pixels. Atlas keeps its result in the current World,
 * while Swatch builds a new texture on each call. Because IsInk wraps its coordinates, callers may
 * sample past a tile's edge.
 */
#include "game/coloring/scene/BlockPattern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "game/coloring/scene/LabelTint.h"

namespace block_pattern {
namespace {

// Half the width of a line, in tile units.
constexpr float kLine = 0.075f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Distance of x to the nearest whole multiple of `period`.
float FromLine(float x, float period) {
    // Taking the floor keeps t in range for negative x too. For x = 0.9 and period 0.5, t is 0.8,
    // so the result is 0.2 * 0.5 = 0.1, the distance to 1.0.
    const float t = x / period - std::floor(x / period);
    return std::min(t, 1.0f - t) * period;
}

float FromCentre(float u, float v) {
    return std::hypot(u - 0.5f, v - 0.5f);
}

// Its own type gives the atlas its own service slot in the World.
struct AtlasSlot {
    std::shared_ptr<engine::Texture> atlas;
};

}  // namespace

Kind ForGroup(int group) {
    // Negative groups get the first kind; others wrap, so group 12 gives 12 % 10 = 2, CrossHatch.
    const int k = group < 0 ? 0 : group % kKinds;
    return static_cast<Kind>(k);
}

bool IsInk(Kind kind, float u, float v) {
    // Wraps into the tile: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    u -= std::floor(u);
    v -= std::floor(v);
    // Diagonal lines measured across: u + v changes by 1 per 1 / sqrt(2) of distance.
    constexpr float kDiagonal = kLine * std::numbers::sqrt2_v<float>;
    switch (kind) {
        case Kind::Stripes:
            return FromLine(u + v + 0.5f, 1.0f) < kDiagonal;
        case Kind::Dots:
            return FromCentre(u, v) < 0.2f;
        case Kind::Waves:
            // One full sine period per tile makes the wave meet itself at the left and right
            // edges. The distance is measured vertically, not across the curve.
            return FromLine(v - 0.16f * std::sin(kTwoPi * u), 1.0f) < kLine;
        case Kind::CrossHatch:
            return FromLine(u + v + 0.5f, 1.0f) < kDiagonal ||
                   FromLine(u - v + 0.5f, 1.0f) < kDiagonal;
        case Kind::VerticalStripes:
            // Half-tile period with a quarter offset: lines at u = 0.25 and 0.75, clear of the
            // tile's edges.
            return FromLine(u + 0.25f, 0.5f) < kLine;
        case Kind::Rings:
            // Ink lies between radius 0.225 and 0.375, so the ring does not touch the tile's
            // edges.
            return std::fabs(FromCentre(u, v) - 0.3f) < kLine;
        case Kind::Grid:
            return FromLine(u + 0.5f, 1.0f) < kLine || FromLine(v + 0.5f, 1.0f) < kLine;
        case Kind::Bricks: {
            // Courses half a tile high, the joints of every other course half a brick along.
            const float shift = v < 0.5f ? 0.0f : 0.5f;
            // The vertical joints fall at u = 0.75 in the lower course and u = 0.25 in the upper
            // one.
            return FromLine(v + 0.5f * kLine, 0.5f) < kLine ||
                   FromLine(u + shift + 0.25f, 1.0f) < kLine;
        }
        case Kind::BackStripes:
            return FromLine(u - v + 0.5f, 1.0f) < kDiagonal;
        // Shifting by half a tile and wrapping maps all four corners to the centre, so one
        // distance test covers the four quarter spots that join up across neighbouring tiles.
        case Kind::Diamonds:
            // Small spots in a lattice turned by 45 degrees: the middle and the corners.
            return FromCentre(u, v) < 0.14f || FromCentre(u + 0.5f - std::floor(u + 0.5f),
                                                          v + 0.5f - std::floor(v + 0.5f)) < 0.14f;
    }
    return false;
}

float Coverage(Kind kind, float u, float v, float side) {
    constexpr int kSamples = 4;
    int ink = 0;
    for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
            // Samples sit at the centres of a 4 x 4 grid, at 1/8, 3/8, 5/8 and 7/8 of the side.
            const float su = u + (static_cast<float>(i) + 0.5f) * side / kSamples;
            const float sv = v + (static_cast<float>(j) + 0.5f) * side / kSamples;
            ink += IsInk(kind, su, sv) ? 1 : 0;
        }
    }
    return static_cast<float>(ink) / (kSamples * kSamples);
}

std::shared_ptr<engine::Texture> Atlas() {
    // Held by reference, so the assignment at the end fills the World's own slot.
    AtlasSlot& slot = engine::World::Current().Service<AtlasSlot>();
    if (slot.atlas) {
        return slot.atlas;
    }
    auto tex = std::make_shared<engine::Texture>(kTilePixels * kKinds, kTilePixels);
    constexpr float kPixel = 1.0f / kTilePixels;
    for (int k = 0; k < kKinds; ++k) {
        for (int y = 0; y < kTilePixels; ++y) {
            for (int x = 0; x < kTilePixels; ++x) {
                // Rows run from the top; v = 0 is the bottom row.
                const float u = static_cast<float>(x) * kPixel;
                // Flips the row: y = 63 gives v = 0, and y = 0 gives 63/64.
                const float v = static_cast<float>(kTilePixels - 1 - y) * kPixel;
                const float a = Coverage(static_cast<Kind>(k), u, v, kPixel);
                const auto alpha = static_cast<std::uint8_t>(std::lround(a * 255.0f));
                tex->SetPixel(k * kTilePixels + x, y, engine::Color32{255, 255, 255, alpha});
            }
        }
    }
    tex->SetFilterMode(engine::FilterMode::Bilinear);
    tex->SetWrapMode(engine::WrapMode::Clamp);
    tex->Apply();
    // Stored only when finished, so an exception while building leaves the slot empty and the next
    // call starts afresh.
    slot.atlas = tex;
    return tex;
}

std::shared_ptr<engine::Texture> Swatch(Kind kind, int size, float tiles) {
    // Keeps the division by size below valid for zero or negative sizes.
    size = std::max(size, 1);
    auto tex = std::make_shared<engine::Texture>(size, size);
    const float radius = 0.5f * static_cast<float>(size);
    const float tile = tiles / static_cast<float>(size);  // tiles per pixel
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre: with size 4, column 0 lies at 0.5 - 2 = -1.5.
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            // One pixel of soft edge at the rim.
            const float inside = std::clamp(radius - std::hypot(dx, dy), 0.0f, 1.0f);
            // Coordinates run past 1 when tiles is above 1 and wrap in IsInk: size 64 with 2 tiles
            // puts column 40 at u = 1.25, read as 0.25.
            const float a = inside * Coverage(kind, static_cast<float>(x) * tile,
                                              static_cast<float>(size - 1 - y) * tile, tile);
            const auto alpha = static_cast<std::uint8_t>(std::lround(a * 255.0f));
            tex->SetPixel(x, y, engine::Color32{255, 255, 255, alpha});
        }
    }
    tex->SetFilterMode(engine::FilterMode::Bilinear);
    tex->Apply();
    return tex;
}

engine::Color InkOver(const engine::Color& colour) {
    constexpr float kLightColour = 0.35f;
    // The comparison is strict, so a luminance of exactly 0.35 gets the white ink.
    if (label_tint::Luminance(colour) > kLightColour) {
        return {0.0f, 0.0f, 0.0f, 0.4f};
    }
    return {1.0f, 1.0f, 1.0f, 0.5f};
}

}  // namespace block_pattern
