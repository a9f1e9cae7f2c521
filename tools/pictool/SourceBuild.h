#pragma once
// One build of a source file, whatever it is: reads it, decides its kind (or takes the one
// asked for) and builds its blocks the way that kind needs, then writes its line art.

#include <optional>
#include <string>
#include <vector>

#include "tools/pictool/RasterPicture.h"
#include "tools/pictool/SourceKind.h"

namespace pictool {

struct SourceBuildOptions {
    std::string mode;  // "fills", "lineart", "photo", or empty to decide from the file
    int size = 0;      // the picture's long side; 0 for the default
    BuildOptions build;
    RasterBuildOptions raster;  // for line art and colour images
};

struct SourceBuild {
    SourceKind kind = SourceKind::FilledShapes;
    std::optional<SvgDocument> svg;  // filled shapes: the drawing
    BuiltPicture filled;
    std::optional<RasterPicture> raster;  // line art and colour images
    std::vector<std::string> warnings;    // what reading the source could not honour

    const BuiltPicture& Picture() const { return raster ? raster->picture : filled; }
    // The line art at `longSide` pixels on the long side. Throws std::runtime_error.
    void WriteLineArt(int longSide, const std::string& pngPath) const;
};

// Throws SvgError, std::invalid_argument for a mode the file cannot have, and
// std::runtime_error for anything else that stops the build.
SourceBuild BuildSource(const std::string& path, const SourceBuildOptions& options = {});

}  // namespace pictool
