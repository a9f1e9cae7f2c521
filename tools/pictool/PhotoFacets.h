#pragma once
// A colour image (a photo or a painting) cut into flat facets: its pixels are reduced to a few
// colours by k-means in CIELAB, smoothed by a majority filter, split into connected facets,
// and facets too small or too thin for a finger are merged into their most similar
// neighbour (the smallest first), as are the smallest beyond a region budget.

#include <vector>

#include "tools/pictool/LabelMap.h"
#include "tools/pictool/RasterImage.h"

namespace pictool {

struct FacetOptions {
    int colours = 12;
    long minArea = 400;    // pixels
    double minWidth = 6;   // pixels
    int maxRegions = 300;  // the smallest facets beyond this are merged too
    unsigned seed = 1;     // the k-means start, fixed so a build repeats
};

struct Facets {
    LabelMap map;             // every pixel labelled
    std::vector<Rgb> colour;  // per label, one of the reduced colours
    int mergedFacets = 0;     // facets merged into a neighbour
};

Facets FindFacets(const RasterImage& image, const FacetOptions& options);

}  // namespace pictool
