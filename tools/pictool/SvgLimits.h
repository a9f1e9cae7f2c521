#pragma once
// What pictool takes from an SVG before it refuses the file. A hostile or broken drawing ends
// in an error that names the limit, never in a crash, an exhausted memory or hours of
// tessellation; each bound sits far above what a real colouring picture needs.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace pictool {

// Any number written in the file, in its own units.
constexpr double kMaxNumber = 1e9;
// A point once its transforms are applied, in output pixels from the picture's origin: the
// picture itself is about a thousand pixels across.
constexpr double kMaxPixel = 1e6;
// The file itself; the XML reader takes its length as an int.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// Element nesting, each <use> counting as one more level.
constexpr int kMaxNesting = 64;
// <use> references expanded inside one another.
constexpr int kMaxUseNesting = 16;
// Elements drawn once every <use> is expanded, and the shapes among them.
constexpr int kMaxElements = 200000;
constexpr int kMaxShapes = 100000;
// Outline points of the whole picture once curves and arcs are flattened.
constexpr std::size_t kMaxPoints = 4000000;
// What the shapes paint together, in multiples of the picture's area: the line art is drawn
// at 2048 px, and a thousand full-picture paints take the renderer a few seconds.
constexpr double kMaxPaintedPictures = 1000;

// A bound as the error messages write it.
inline std::string BoundText(double bound) {
    return std::to_string(static_cast<long long>(bound));
}

// Input the tool refuses outright. Unlike malformed path data, which ends a shape early with a
// warning, this ends the whole load.
class InputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pictool
