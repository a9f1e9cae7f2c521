#pragma once
// The outlines of a label map's areas as polygons with holes: every area's border is followed
// along the pixel edges (keeping areas that touch only at a corner apart), then simplified
// within a tolerance so the pixel stairs become straight lines.

#include <vector>

#include "tools/pictool/LabelMap.h"
#include "tools/pictool/Tessellator.h"

namespace pictool {

struct TraceOptions {
    double scale = 1;        // picture pixels per map pixel
    double tolerance = 0.9;  // simplification, map pixels
};

// Per label, its regions (one for a connected area) in picture pixels, y downward.
std::vector<std::vector<Region>> TraceLabels(const LabelMap& map, const TraceOptions& options);

}  // namespace pictool
