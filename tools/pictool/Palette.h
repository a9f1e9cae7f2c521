#pragma once
// Colours for the areas of a raster-built picture: either a fixed, pleasant palette spread so
// that neighbouring areas differ, or the colours of a coloured reference image of the same
// drawing (each area's median), merged down to a playable number.

#include <utility>
#include <vector>

#include "tools/pictool/LabelMap.h"
#include "tools/pictool/RasterImage.h"

namespace pictool {

// The built-in palette: soft, clearly different colours, in the order they are handed out.
const std::vector<Rgb>& PleasantPalette();

// Per area, a colour none of its neighbours has where `maxColours` allows (greedy, the area
// with the most coloured neighbours first, larger areas first between equals), using the
// palette's first `maxColours` colours and preferring the least used.
std::vector<Rgb> ColourByNeighbours(const std::vector<std::vector<std::pair<int, int>>>& neighbours,
                                    const std::vector<long>& areas, int maxColours);

// Per area, the median colour of the reference (stretched over the map) over its pixels where
// `sample` holds (all pixels when an area has none there). Colours closer than a just
// visible difference are merged, then the nearest until no more than `maxColours` are left.
std::vector<Rgb> ColoursFromReference(const LabelMap& map, const std::vector<bool>& sample,
                                      const RasterImage& reference, int maxColours);

}  // namespace pictool
