/*
 * Reads a source as pixels or as an SVG, settles its kind and passes it to the builder for that
 * kind. The result holds either `raster`, or `svg` together with `filled`; Picture and
 * WriteLineArt look at whether `raster` is set, not at `kind`, to choose between them.
 */
#include "tools/pictool/SourceBuild.h"

#include <stdexcept>

#include "tools/pictool/Renderer.h"

namespace pictool {
namespace {

SourceKind ChosenKind(const std::string& mode, bool image, SourceKind guessed) {
    if (mode == "fills") {
        if (image)
            throw std::invalid_argument("--mode fills needs an SVG");
        return SourceKind::FilledShapes;
    }
    if (mode == "lineart")
        return image ? SourceKind::LineArtImage : SourceKind::LineArtSvg;
    if (mode == "photo") {
        if (!image)
            throw std::invalid_argument("--mode photo needs a PNG or JPEG");
        return SourceKind::ColourImage;
    }
    return guessed;
}

}  // namespace

void SourceBuild::WriteLineArt(int longSide, const std::string& pngPath) const {
    const BuildOptions defaults;
    if (raster) {
        WriteRasterLineArt(*raster, longSide, raster->outline, pngPath);
    } else {
        // `svg` is not checked: BuildSource sets it whenever it leaves `raster` empty, but a
        // default-made SourceBuild has neither and must not get here.
        RenderLineArt(*svg, filled, longSide, defaults.outlineColor, pngPath);
    }
}

SourceBuild BuildSource(const std::string& path, const SourceBuildOptions& options) {
    SourceBuild result;
    RasterBuildOptions raster = options.raster;
    // The shared build options replace those inside `options.raster`; its picture size gives way
    // only to a nonzero `size`.
    raster.build = options.build;
    if (options.size)
        raster.pictureSize = options.size;
    if (IsRasterImageFile(path)) {
        const RasterImage image = LoadRasterImage(path);
        result.kind = ChosenKind(options.mode, true, KindOfImage(image));
        result.raster = result.kind == SourceKind::ColourImage ? BuildColourImage(image, raster)
                                                               : BuildLineArtImage(image, raster);
        return result;
    }
    SvgLoadOptions load;
    if (options.size)
        load.longSide = options.size;
    SvgDocument doc = LoadSvg(path, load);
    // Copied now, because `doc` may be moved from below.
    result.warnings = doc.warnings;
    result.kind = ChosenKind(options.mode, false, KindOfSvg(doc, options.build.inkLuminance));
    if (result.kind == SourceKind::FilledShapes) {
        // Only a guessed kind may fall back to line art; an explicit "fills" keeps its empty
        // result. After the fallback `filled` still holds the first attempt, which Picture passes
        // over since `raster` is set.
        result.filled = BuildPicture(doc, options.build);
        // Fills that leave nothing to colour (all covered by ink) may still draw closed lines.
        if (result.filled.blocks.empty() && !result.filled.ink.empty() && options.mode.empty()) {
            result.kind = SourceKind::LineArtSvg;
            result.raster = BuildLineArtSvg(std::move(doc), raster);
            return result;
        }
        result.svg = std::move(doc);
    } else {
        result.raster = BuildLineArtSvg(std::move(doc), raster);
    }
    return result;
}

}  // namespace pictool
