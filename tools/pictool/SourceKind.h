#pragma once
// What kind of drawing a source file is, which decides how pictool builds it: an SVG of
// filled shapes (each visible part of a shape a block), line art (an SVG whose marks are
// lines, or a PNG / JPEG of black lines on white: the areas between the lines are the
// blocks), or a colour image (a photo or painting, cut into flat facets).

#include <string>

#include "tools/pictool/RasterImage.h"
#include "tools/pictool/SvgDocument.h"

namespace pictool {

enum class SourceKind { FilledShapes, LineArtSvg, LineArtImage, ColourImage };

const char* SourceKindName(SourceKind kind);

// Line art when no fill but paper-white and near-black ones is painted and something draws a
// line; filled shapes otherwise (also for an empty drawing, which then has nothing to colour).
SourceKind KindOfSvg(const SvgDocument& doc, double inkLuminance);

// Line art when nearly every pixel is without colour (grey to white or black) and some of them
// are dark; a colour image otherwise.
SourceKind KindOfImage(const RasterImage& image);

}  // namespace pictool
