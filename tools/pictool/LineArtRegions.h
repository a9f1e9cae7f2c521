#pragma once
// The areas of a line-art page: the ink is what is darker than half way to white; gaps in its
// lines up to `gap` pixels wide are closed (the ink is thickened by half the gap, the paper
// areas are found, then grown back); areas too small or too thin for a finger are specks,
// and every speck and ink pixel then goes to the nearest area, so the areas tile the page
// and their borders run along the middle of the lines.

#include <vector>

#include "tools/pictool/LabelMap.h"
#include "tools/pictool/RasterImage.h"

namespace pictool {

struct LineArtOptions {
    double inkLevel = 0.5;  // luminance below this is ink
    int gap = 2;            // pixels; gaps in lines this wide or narrower are closed
    long minArea = 64;      // pixels; smaller areas are specks
    double minWidth = 3;    // pixels; areas no disc this wide fits in are specks
};

struct LineArtRegions {
    LabelMap map;           // every pixel labelled
    std::vector<bool> ink;  // per pixel
    int droppedSpecks = 0;
};

// Throws std::runtime_error when the page has no area big enough (all ink, or blank paper
// only counts as one area).
LineArtRegions FindLineArtRegions(const RasterImage& page, const LineArtOptions& options);

}  // namespace pictool
