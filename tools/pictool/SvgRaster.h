#pragma once
// An SVG drawing as pixels, through cairo: either as drawn (fills and strokes in their
// colours, for a coloured reference) or as its lines alone (every stroke that draws a line
// and every near-black fill in black, every other fill and paper-white stroke as white paper,
// so what later shapes cover stays hidden as in the drawing).

#include "tools/pictool/RasterImage.h"
#include "tools/pictool/SvgDocument.h"

namespace pictool {

enum class SvgRasterMode { AsDrawn, LinesOnly };

// The document stretched over width × height pixels. inkLuminance: fills darker than this are
// lines in LinesOnly mode.
RasterImage RasteriseSvg(const SvgDocument& doc, int width, int height, SvgRasterMode mode,
                         double inkLuminance);

}  // namespace pictool
