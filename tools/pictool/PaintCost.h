#pragma once
// How much drawing a document asks of the line-art renderer, which paints every shape's fill
// and stroke into full-size images: many shapes each covering the picture cost that many
// full-picture paints, however small the file.

#include "tools/pictool/SvgDocument.h"

namespace pictool {

// The area the shapes paint, fills and strokes, in multiples of the picture's area: an upper
// bound (a fill counts its box, a stroke its length times its width) clipped to the picture.
double PaintedPictures(const SvgDocument& doc);

}  // namespace pictool
