#pragma once
// Polygon operations over the GLU tessellator: normalising a shape under its fill rule,
// cutting away what later shapes cover, and triangulating a region with holes.

#include <cstdint>
#include <vector>

#include "tools/pictool/Geometry.h"

namespace pictool {

enum class Winding { Odd, NonZero, Positive, AbsGeqTwo };

// One input to a tessellation: contours and the sign their area counts with.
struct ContourSet {
    const std::vector<Contour>* contours = nullptr;
    bool reversed = false;
};

// The boundary of the area the inputs cover under the rule: outer contours with positive
// signed area, holes negative.
std::vector<Contour> Boundary(const std::vector<ContourSet>& inputs, Winding rule);

// A region: one outer contour and the holes inside it.
struct Region {
    Contour outer;
    std::vector<Contour> holes;

    double Area() const;
};

// Groups boundary contours into regions (each hole goes to the smallest outer around it).
std::vector<Region> SplitRegions(std::vector<Contour> boundary);

struct Triangles {
    std::vector<Point> vertices;
    std::vector<std::uint32_t> indices;
};

// Triangulates a region; vertices are shared between its triangles.
Triangles Triangulate(const Region& region);

}  // namespace pictool
