#pragma once
// Reads an SVG file into flat shapes in output pixels (y downward, origin top-left), with
// resolved fill and stroke, and a list of warnings naming every feature it could not honour.

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/pictool/PathBuilder.h"
#include "tools/pictool/SvgColor.h"

namespace pictool {

class SvgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Shape {
    std::string name;  // element and id, for messages
    std::vector<Subpath> subpaths;
    bool filled = false;
    Rgb fill;
    bool evenOdd = false;
    bool stroked = false;
    Rgb stroke;
    double strokeWidth = 0;  // output pixels
};

struct SvgDocument {
    double width = 0;  // output pixels
    double height = 0;
    std::vector<Shape> shapes;  // painting order
    std::vector<std::string> warnings;
};

struct SvgLoadOptions {
    double longSide = 1024;  // the picture's long side in output pixels
    double tolerance = 0.2;  // curve flattening, output pixels
};

// Throws SvgError for a file that is missing, not XML, or not an SVG, and for one that goes
// past a bound of SvgLimits.h (the message names the element, the attribute and the bound).
// Shapes repeated exactly above themselves are dropped, with a warning.
SvgDocument LoadSvg(const std::string& path, const SvgLoadOptions& options = {});
SvgDocument ParseSvg(const std::string& text, const SvgLoadOptions& options = {});

}  // namespace pictool
