/*
 * Turns a line drawing or a colour image into a painted-by-blocks picture. Each builder sets the
 * picture size, prepares a raster, has it divided into a map of labelled areas with one colour per
 * label, and passes both to Assemble, which traces the areas and builds the picture files. Line
 * art goes through LineArt for the dividing and colouring, colour images through facets. What a
 * builder leaves in svg or lines later decides how WriteRasterLineArt draws the lines.
 */
#include "tools/pictool/RasterPicture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "tools/pictool/LineArtRegions.h"
#include "tools/pictool/Palette.h"
#include "tools/pictool/PhotoFacets.h"
#include "tools/pictool/Renderer.h"
#include "tools/pictool/SourceKind.h"
#include "tools/pictool/SvgRaster.h"
#include "tools/pictool/Trace.h"

namespace pictool {
namespace {

// Each lap is the time since the previous one, or since construction, so Lap has to be called
// right after the stage it names. It writes into the picture by reference and must not outlive it.
class Stopwatch {
public:
    explicit Stopwatch(RasterPicture& built) : m_built(built) {}
    void Lap(const char* stage) {
        const auto now = std::chrono::steady_clock::now();
        m_built.seconds.emplace_back(stage, std::chrono::duration<double>(now - m_last).count());
        m_last = now;
    }

private:
    RasterPicture& m_built;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

// A pixel reference keeps its own size; only an SVG is drawn at the size asked for.
RasterImage LoadReference(const std::string& path, int width, int height) {
    if (IsRasterImageFile(path))
        return LoadRasterImage(path);
    const SvgDocument doc = LoadSvg(path);
    return RasteriseSvg(doc, width, height, SvgRasterMode::AsDrawn, 0);
}

// Traces the map's areas into blocks of the given colours and builds the picture files.
void Assemble(RasterPicture& built, const LabelMap& map, const std::vector<Rgb>& colours,
              double scale, const RasterBuildOptions& options, Stopwatch& clock) {
    TraceOptions trace;
    trace.scale = scale;
    const std::vector<std::vector<Region>> regions = TraceLabels(map, trace);
    clock.Lap("trace");
    std::vector<std::string> names;
    // A label can trace to several separate regions; each becomes its own block in the label's
    // colour. blocks and names grow together because AssembleBlocks matches them by position, so
    // blocks must be empty on entry. The shape is -1 as no document shape lies behind them.
    for (std::size_t l = 0; l < regions.size(); ++l) {
        for (const Region& r : regions[l]) {
            built.picture.blocks.push_back({r, colours[l], -1});
            names.push_back("area " + std::to_string(l));
        }
    }
    BuildOptions build = options.build;
    // The raster option wins over the maxColours nested in the build options.
    build.maxColours = options.maxColours;
    AssembleBlocks(built.picture, built.width, built.height, names, build);
    clock.Lap("tessellate");
}

void LineArt(RasterPicture& built, const RasterImage& page, const RasterBuildOptions& options,
             Stopwatch& clock) {
    const double scale = built.width / page.width;  // picture pixels per raster pixel
    LineArtOptions find;
    find.gap = options.gap;
    // Limits are given in picture pixels but applied to raster pixels. With a 1024 picture on a
    // 2048 page the scale is 0.5, so an area of 256 becomes 1024 and a width of 6 becomes 12. The
    // gap is already in raster pixels.
    find.minArea = std::max(1L, std::lround(options.minRegionArea / (scale * scale)));
    find.minWidth = options.minRegionWidth / scale;
    const LineArtRegions found = FindLineArtRegions(page, find);
    built.droppedSpecks = found.droppedSpecks;
    // A single area means that no line separates anything.
    if (found.map.count < 2)
        throw std::runtime_error("the lines close no area to colour (a silhouette or open lines)");
    clock.Lap("regions");
    std::vector<Rgb> colours;
    if (!options.reference.empty()) {
        const RasterImage ref = LoadReference(options.reference, page.width, page.height);
        std::vector<bool> paper(found.ink.size());
        for (std::size_t i = 0; i < paper.size(); ++i)
            paper[i] = !found.ink[i];
        colours = ColoursFromReference(found.map, paper, ref, options.maxColours);
    } else {
        colours = ColourByNeighbours(Neighbours(found.map), Areas(found.map), options.maxColours);
    }
    clock.Lap("colours");
    Assemble(built, found.map, colours, scale, options, clock);
}

}  // namespace

RasterPicture BuildLineArtSvg(SvgDocument doc, const RasterBuildOptions& options) {
    RasterPicture built;
    built.outline = options.build.outlineColor;
    Stopwatch clock(built);
    built.width = doc.width;
    built.height = doc.height;
    int w = 0, h = 0;
    FitLongSide(static_cast<int>(std::lround(doc.width)), static_cast<int>(std::lround(doc.height)),
                options.workSize, w, h);
    const RasterImage page =
        RasteriseSvg(doc, w, h, SvgRasterMode::LinesOnly, options.build.inkLuminance);
    // Near-black fills stay ink in the line art, as for filled shapes.
    BuildOptions inkOnly = options.build;
    // Only the ink of this build is kept; its blocks are dropped, since the blocks here come from
    // the traced page.
    built.picture.ink = BuildPicture(doc, inkOnly).ink;
    clock.Lap("rasterise");
    LineArt(built, page, options, clock);
    // Moved last, as the raster and the ink were both made from doc. The ink's shape numbers still
    // index the moved document's shapes.
    built.svg = std::move(doc);
    return built;
}

RasterPicture BuildLineArtImage(const RasterImage& source, const RasterBuildOptions& options) {
    RasterPicture built;
    built.outline = options.build.outlineColor;
    Stopwatch clock(built);
    const double fit =
        static_cast<double>(options.pictureSize) / std::max(source.width, source.height);
    built.width = source.width * fit;
    built.height = source.height * fit;
    RasterImage page = source;
    // Only larger scans are reduced; a smaller one is searched at its own size, and LineArt
    // derives the scale from the page it gets.
    if (std::max(source.width, source.height) > options.workSize) {
        int w = 0, h = 0;
        FitLongSide(source.width, source.height, options.workSize, w, h);
        page = Resized(source, w, h);
    }
    clock.Lap("rasterise");
    LineArt(built, page, options, clock);
    // The lines as drawn, on clean paper: near-white is white, so colours show pure.
    built.lines = std::move(page);
    // Stretches the values so that 224 and above become 255: 200 turns into 227 and black stays 0.
    // The product is an int, so it does not wrap at a byte.
    for (std::uint8_t& v : built.lines.rgb)
        v = static_cast<std::uint8_t>(std::min(255, v * 255 / 224));
    return built;
}

RasterPicture BuildColourImage(const RasterImage& source, const RasterBuildOptions& options) {
    RasterPicture built;
    built.outline = options.build.outlineColor;
    Stopwatch clock(built);
    int w = 0, h = 0;
    FitLongSide(source.width, source.height, options.pictureSize, w, h);
    built.width = w;
    built.height = h;
    // The image is brought to exactly the picture size, even if that enlarges it. The facet limits
    // therefore need no conversion and Assemble gets a scale of 1.
    const RasterImage image = Resized(source, w, h);
    clock.Lap("rasterise");
    FacetOptions facets;
    facets.colours = options.maxColours;
    facets.minArea = std::max(1L, std::lround(options.minFacetArea));
    facets.minWidth = options.minRegionWidth;
    facets.maxRegions = options.maxRegions;
    const Facets found = FindFacets(image, facets);
    built.mergedFacets = found.mergedFacets;
    clock.Lap("facets");
    Assemble(built, found.map, found.colour, 1.0, options, clock);
    return built;
}

void WriteRasterLineArt(const RasterPicture& built, int longSide, const Rgb& outline,
                        const std::string& pngPath) {
    // The drawing's own strokes come first, then stored pixels; a picture with neither, as
    // BuildColourImage leaves it, has its block edges drawn.
    if (built.svg) {
        RenderLineArt(*built.svg, built.picture, longSide, outline, pngPath);
    } else if (built.lines.width > 0) {
        RenderImageLineArt(built.lines, longSide, pngPath);
    } else {
        RenderEdgeLineArt(built.picture, built.width, built.height, longSide, outline, 1.2,
                          pngPath);
    }
}

}  // namespace pictool
