#pragma once
// Pictures built from pixels: a line-art page (its areas between the lines become the
// blocks, the lines themselves the line art) or a colour image (its flat facets become the
// blocks, their edges the line art). Either way the areas are traced into polygons and go
// through the same tessellation, labels and layers as the blocks of filled shapes.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/pictool/PictureBuilder.h"
#include "tools/pictool/RasterImage.h"
#include "tools/pictool/SvgDocument.h"

namespace pictool {

struct RasterBuildOptions {
    int pictureSize = 1024;  // the picture's long side, picture pixels
    int workSize = 2048;     // long side of the line-art raster (an image smaller stays so)
    // The smallest area a finger can pick: at the zoom a player paints at (about 5, a
    // 6.5 cm wide picture then spans 33 cm) a 16 px square is 5 mm, a fingertip.
    double minRegionArea = 256;  // picture pixels²
    double minRegionWidth = 6;   // picture pixels, the widest disc that fits
    int gap = 2;                 // raster pixels; gaps in lines this wide are closed
    int maxColours = 12;
    std::string reference;  // a coloured version of a line-art drawing (PNG, JPEG, SVG)
    // Colour images.
    double minFacetArea = 400;  // picture pixels²
    int maxRegions = 300;
    BuildOptions build;
};

struct RasterPicture {
    BuiltPicture picture;
    double width = 0, height = 0;    // picture pixels
    int droppedSpecks = 0;           // line art: areas too small to colour, given to neighbours
    int mergedFacets = 0;            // colour images: facets merged into a neighbour
    Rgb outline{0.18, 0.18, 0.18};   // for block edges no line of the source draws
    std::optional<SvgDocument> svg;  // the line art is this drawing's own
    RasterImage lines;               // or these pixels
    // or, when neither, the blocks' edges
    std::vector<std::pair<std::string, double>> seconds;  // per stage
};

// Throws std::runtime_error (also for a page with nothing to colour).
RasterPicture BuildLineArtSvg(SvgDocument doc, const RasterBuildOptions& options);
RasterPicture BuildLineArtImage(const RasterImage& page, const RasterBuildOptions& options);
RasterPicture BuildColourImage(const RasterImage& image, const RasterBuildOptions& options);

// Writes the line art at `longSide` pixels on the long side; block edges that no line of the
// source draws are outlined in `outline`.
void WriteRasterLineArt(const RasterPicture& built, int longSide, const Rgb& outline,
                        const std::string& pngPath);

}  // namespace pictool
