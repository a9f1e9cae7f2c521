#pragma once
// Images of a picture through cairo: the base image (the SVG's ink and own strokes over white,
// and a thin outline along every block edge those do not already draw) and a fully painted
// view of a picture file.

#include <string>

#include "game/coloring/SvgHead.h"
#include "tools/pictool/PictureBuilder.h"
#include "tools/pictool/RasterImage.h"

namespace pictool {

// Writes the line art at `longSide` pixels on the long side. Throws std::runtime_error.
void RenderLineArt(const SvgDocument& doc, const BuiltPicture& picture, int longSide,
                   const Rgb& outline, const std::string& pngPath);

// Writes line art given as pixels (a scanned or drawn page), stretched to `longSide` pixels on
// the long side, stored as RenderLineArt stores its images. Throws std::runtime_error.
void RenderImageLineArt(const RasterImage& lines, int longSide, const std::string& pngPath);

// Writes line art that is the blocks' own edges, `lineWidth` picture pixels wide, on white
// paper of a width × height picture. Throws std::runtime_error.
void RenderEdgeLineArt(const BuiltPicture& picture, double width, double height, int longSide,
                       const Rgb& outline, double lineWidth, const std::string& pngPath);

// Writes the finished picture as the player sees it: every block in its target colour,
// multiplied by the line art at `baseImagePath` (stretched over the picture) so its ink stays
// on top; no line art when the path is empty. Throws std::runtime_error.
void RenderPainted(const SvgHead& picture, int longSide, const std::string& pngPath,
                   const std::string& baseImagePath);

}  // namespace pictool
