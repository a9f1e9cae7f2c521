#pragma once
// The pole of inaccessibility of a region: the inside point farthest from its edges, with
// that distance (the radius of the largest inscribed circle). Number labels go there.

#include "tools/pictool/Tessellator.h"

namespace pictool {

struct Pole {
    Point centre;
    double radius = 0;
};

// precision: stop when no cell can beat the best by more than this (same units).
Pole PoleOfInaccessibility(const Region& region, double precision);

}  // namespace pictool
