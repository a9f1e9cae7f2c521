/*
 * Turns filled shapes into the blocks of a colouring picture, in a full version and one with fewer
 * outline points. BuildPicture normalises each shape's outline, cuts away what later shapes cover,
 * and sorts the visible regions into dark ink and colourable blocks. AssembleBlocks then merges
 * colours if a limit is set, finds a label place for each block and triangulates it into both
 * versions through a LayerSink. Blocks and their names run in parallel lists, and both versions
 * take the blocks in the same order.
 */
#include "tools/pictool/PictureBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "game/coloring/HalfFloat.h"
#include "tools/pictool/ColourMerge.h"
#include "tools/pictool/Polylabel.h"
#include "tools/pictool/ShapeCopies.h"

namespace pictool {
namespace {

// A coarse grid over the picture so each shape meets only the shapes near it.
class ShapeGrid {
public:
    // Cell (x, y) is bucket y * cells + x. Width and height must not be zero, as ForCells divides
    // by them.
    ShapeGrid(double width, double height, int cells)
        : m_cells(cells), m_w(width), m_h(height), m_buckets(cells * cells) {}

    // Visits the cells from the box's first to its last, both included. Adding and looking up use
    // this same mapping, so two overlapping boxes share at least one cell; they may share several,
    // and the caller has to skip repeats.
    template <typename F>
    void ForCells(const Box& b, F&& f) const {
        const int x0 = Clamp(b.minX / m_w), x1 = Clamp(b.maxX / m_w);
        const int y0 = Clamp(b.minY / m_h), y1 = Clamp(b.maxY / m_h);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                f(y * m_cells + x);
        }
    }
    void Add(int shape, const Box& b) {
        ForCells(b, [&](int cell) { m_buckets[static_cast<std::size_t>(cell)].push_back(shape); });
    }
    const std::vector<int>& Bucket(int cell) const {
        return m_buckets[static_cast<std::size_t>(cell)];
    }

private:
    // Clamped before the conversion, which is undefined for a value outside int.
    int Clamp(double t) const {
        // Takes a position as a fraction of the picture. With 64 cells, 0.5 gives cell 32, and the
        // far edge at 1.0 gives 64, which is held to the last cell, 63.
        return static_cast<int>(std::clamp(t * m_cells, 0.0, static_cast<double>(m_cells - 1)));
    }
    int m_cells;
    double m_w, m_h;
    std::vector<std::vector<int>> m_buckets;
};

// Values stored as halfs are kept as the half they become, so a built picture equals the one
// read back from its file.
float AsHalf(double v) {
    return halffloat::ToFloat(halffloat::FromFloat(static_cast<float>(v)));
}

// Rounds to eight bits first, as KeyOf does, and then to a half, so two colours with equal keys
// are also stored equal.
float Quantised(double channel) {
    return AsHalf(std::lround(std::clamp(channel, 0.0, 1.0) * 255) / 255.0);
}

// Appends blocks to the current layer of one head and opens a new layer when the next block would
// not fit. The head is held by reference and must outlive the sink.
struct LayerSink {
    SvgHead& head;
    double width, height;
    int maxVertices;
    SvgHeadInfo* layer = nullptr;

    // Scales by 1/100 and flips y, so heights are measured from the bottom edge: in a picture 200
    // high, the point (50, 20) becomes (0.5, 1.8).
    engine::Vector3 ToFile(Point p) const {
        return {static_cast<float>(p.x / 100), static_cast<float>((height - p.y) / 100), 0.0f};
    }

    void Add(const Triangles& t, const Pole& pole, Rgb color, const std::string& blockName) {
        if (t.vertices.size() > 65535) {
            throw std::runtime_error(blockName + " needs " + std::to_string(t.vertices.size()) +
                                     " vertices, above the 65535 a block can hold; simplify it");
        }
        // A block is never split over layers. With a limit of 1000, a layer holding 900 vertices
        // and a block of 150, a new layer starts; a block larger than the limit gets a new layer
        // too.
        if (!layer ||
            layer->verticesV3.size() + t.vertices.size() > static_cast<std::size_t>(maxVertices)) {
            // Numbered by the block layers so far, so names start at block0; the line layer is not
            // in that list.
            const std::string name = "block" + std::to_string(head.blocks.size());
            head.heads.push_back(name);
            head.blocks.push_back(name);
            layer = &head.headsDict[name];
            layer->headName = name;
            layer->headType = 1;
            layer->headColor = {1, 1, 1, 1};
        }
        // Triangle indices count from the block's own first vertex, but the layer has one shared
        // vertex list. After 900 earlier vertices, index 3 is stored as 903.
        const int base = static_cast<int>(layer->verticesV3.size());
        for (const Point& p : t.vertices) {
            const engine::Vector3 v = ToFile(p);
            layer->verticesV3.push_back(v);
            // Divides by the picture's size in file units, giving 0 to 1 across the whole picture:
            // at width 200, x = 50 is 0.5 / 2 = 0.25.
            layer->uvs.emplace_back(v.x / (static_cast<float>(width) * 0.01f),
                                    v.y / (static_cast<float>(height) * 0.01f));
        }
        for (std::uint32_t i : t.indices)
            layer->indicesInt.push_back(base + static_cast<int>(i));
        const engine::Vector3 centre = ToFile(pole.centre);
        layer->txtPos.emplace_back(AsHalf(centre.x), AsHalf(centre.y), 0.0f);
        // The side of the square that fits in the pole's circle: a radius of 50 gives 50 * 1.414 /
        // 100, about 0.707.
        const float side = AsHalf(pole.radius * std::sqrt(2.0) / 100);
        layer->txtSize.emplace_back(side, side);
        layer->blockColor.push_back(
            {Quantised(color.r), Quantised(color.g), Quantised(color.b), 1.0f});
        // One entry per block, in the order of the colours and label places, so a block's part of
        // the shared lists can be found by adding up the counts before it.
        layer->blockVertices.push_back(static_cast<int>(t.vertices.size()));
        layer->blockIndices.push_back(static_cast<int>(t.indices.size()));
        layer->allNum++;
        head.allBlockCount++;
    }
};

// Appends to the head, so it must run once on a fresh one. The line layer is listed in `heads` but
// not in `blocks`.
void StartHead(SvgHead& head, double width, double height, const BuildOptions& options) {
    head.svgSize = engine::Vector2(static_cast<float>(width), static_cast<float>(height));
    // An empty line layer carries the outline colour.
    head.heads.push_back("line");
    SvgHeadInfo& line = head.headsDict["line"];
    line.headName = "line";
    line.headType = 0;
    line.headColor = {Quantised(options.outlineColor.r), Quantised(options.outlineColor.g),
                      Quantised(options.outlineColor.b), 1.0f};
    head.backLineColor = line.headColor;
}

// Gives the region back unchanged when its outline falls below 3 points or loses more than half
// its area, as from 100 to 40. A hole that falls below 3 points is dropped and so filled in.
Region SimplifyRegion(const Region& r, double tolerance) {
    Region out;
    out.outer = Simplify(r.outer, tolerance);
    if (out.outer.size() < 3 ||
        std::fabs(SignedArea(out.outer)) < std::fabs(SignedArea(r.outer)) * 0.5) {
        return r;
    }
    for (const Contour& h : r.holes) {
        Contour s = Simplify(h, tolerance);
        if (s.size() >= 3)
            out.holes.push_back(std::move(s));
    }
    return out;
}

// A colour as the file stores it: eight bits a channel.
std::tuple<long, long, long> KeyOf(const Rgb& c) {
    auto channel = [](double v) { return std::lround(std::clamp(v, 0.0, 1.0) * 255); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

std::size_t PointsOf(const std::vector<Contour>& contours) {
    std::size_t n = 0;
    for (const Contour& c : contours)
        n += c.size();
    return n;
}

// Gathers the distinct colours weighted by the area they cover, and recolours the blocks when
// there are more than maxColours. For blocks red, blue, red, uses has 2 entries and colourOf is 0,
// 1, 0. sourceColours is set even when nothing is merged.
void MergeColours(BuiltPicture& built, int maxColours) {
    std::map<std::tuple<long, long, long>, int> indexOf;
    std::vector<ColourUse> uses;
    std::vector<int> colourOf;
    for (const BuiltBlock& block : built.blocks) {
        const auto [it, added] = indexOf.emplace(KeyOf(block.color), static_cast<int>(uses.size()));
        if (added)
            uses.push_back({block.color, 0});
        uses[static_cast<std::size_t>(it->second)].weight += block.region.Area();
        colourOf.push_back(it->second);
    }
    built.sourceColours = static_cast<int>(uses.size());
    if (maxColours < 1 || built.sourceColours <= maxColours)
        return;
    const MergedPalette palette = MergeNearestColours(uses, maxColours);
    for (std::size_t i = 0; i < built.blocks.size(); ++i) {
        const auto source = static_cast<std::size_t>(colourOf[i]);
        // Two steps: the block's source colour index, then the merged colour which that source
        // colour went to.
        built.blocks[i].color = palette.colours[static_cast<std::size_t>(palette.of[source])];
    }
}

}  // namespace

BuiltPicture BuildPicture(const SvgDocument& doc, const BuildOptions& options) {
    BuiltPicture built;

    // Each filled shape under its own fill rule, as contours of winding one.
    std::vector<int> filled;
    std::vector<std::vector<Contour>> normal;
    std::vector<Box> boxes;
    // Has to wind the same way as the shapes' outlines: the clipping below keeps what has a
    // winding of two, and opposite directions would cancel out.
    const std::vector<Contour> canvas{
        {{0, 0}, {doc.width, 0}, {doc.width, doc.height}, {0, doc.height}}};
    const std::vector<bool> hidden = FillsHiddenByCopies(doc.shapes);
    for (std::size_t i = 0; i < doc.shapes.size(); ++i) {
        const Shape& s = doc.shapes[i];
        if (!s.filled || hidden[i])
            continue;
        std::vector<Contour> contours;
        for (const Subpath& p : s.subpaths) {
            if (p.points.size() >= 3)
                contours.push_back(p.points);
        }
        if (contours.empty())
            continue;
        std::vector<Contour> own =
            Boundary({{&contours, false}}, s.evenOdd ? Winding::Odd : Winding::NonZero);
        Box box = BoundsOf(own);
        if (!box.Empty() &&
            (box.minX < 0 || box.minY < 0 || box.maxX > doc.width || box.maxY > doc.height)) {
            // Whatever lies outside the picture is cut off: both inputs have winding one.
            own = Boundary({{&own, false}, {&canvas, false}}, Winding::AbsGeqTwo);
            box = BoundsOf(own);
        }
        // normal, filled and boxes grow together. Index k follows the painting order, and
        // filled[k] leads back to the shape in the document. A shape with an empty box keeps its
        // place here and is skipped later.
        normal.push_back(std::move(own));
        filled.push_back(static_cast<int>(i));
        boxes.push_back(box);
    }

    ShapeGrid grid(doc.width, doc.height, 64);
    for (std::size_t k = 0; k < normal.size(); ++k) {
        if (!boxes[k].Empty())
            grid.Add(static_cast<int>(k), boxes[k]);
    }

    // stamp[j] == k means shape j is already a cutter of shape k, although they may meet in
    // several cells. As k only grows, the list needs no reset between shapes.
    std::vector<int> stamp(normal.size(), -1);
    std::vector<std::string> names;
    std::vector<std::size_t> points;
    for (const std::vector<Contour>& contours : normal)
        points.push_back(PointsOf(contours));
    // A running total for the whole picture, in which a shape counts again each time it cuts
    // another. A shape of 100 points under two of 50 and 30 adds 180. The limit is checked before
    // the cutting starts.
    std::size_t cutPoints = 0;
    for (std::size_t k = 0; k < normal.size(); ++k) {
        if (boxes[k].Empty())
            continue;
        const Shape& shape = doc.shapes[static_cast<std::size_t>(filled[k])];
        // The shape goes in as it is and its cutters with the flag set, which turns their winding
        // around. Inside the shape the winding is 1, and each cutter takes off 1, so only
        // uncovered parts stay positive.
        std::vector<ContourSet> inputs{{&normal[k], false}};
        grid.ForCells(boxes[k], [&](int cell) {
            for (int j : grid.Bucket(cell)) {
                // Only shapes later in the document are painted over this one, so only they can
                // cover it.
                if (j > static_cast<int>(k) &&
                    stamp[static_cast<std::size_t>(j)] != static_cast<int>(k) &&
                    boxes[static_cast<std::size_t>(j)].Overlaps(boxes[k])) {
                    stamp[static_cast<std::size_t>(j)] = static_cast<int>(k);
                    inputs.push_back({&normal[static_cast<std::size_t>(j)], true});
                    cutPoints += points[static_cast<std::size_t>(j)];
                }
            }
        });
        if (inputs.size() > 1)
            cutPoints += points[k];
        if (cutPoints > options.maxCutPoints) {
            throw std::runtime_error(
                shape.name + ": the shapes overlap too much: cutting them apart takes more than " +
                std::to_string(options.maxCutPoints) +
                " outline points through the tessellator; merge or simplify the shapes piled "
                "over one another");
        }
        std::vector<Contour> visible =
            inputs.size() == 1 ? normal[k] : Boundary(inputs, Winding::Positive);
        // The weights add up to 1, so a grey of 0.1 has luminance 0.1. Ink shapes still cut the
        // shapes below them, since this test comes after the cutters are gathered.
        const double luminance =
            0.2126 * shape.fill.r + 0.7152 * shape.fill.g + 0.0722 * shape.fill.b;
        if (luminance < options.inkLuminance) {
            for (Region& region : SplitRegions(std::move(visible)))
                built.ink.push_back({std::move(region), shape.fill, filled[k]});
            continue;
        }
        for (Region& region : SplitRegions(std::move(visible))) {
            if (region.Area() < options.minRegionArea) {
                built.droppedSlivers++;
                continue;
            }
            // The number runs over the whole picture, not per shape. The name serves the error
            // message for a block with too many vertices.
            const std::string name = shape.name + " block " + std::to_string(built.blocks.size());
            built.blocks.push_back({std::move(region), shape.fill, filled[k]});
            names.push_back(name);
        }
    }

    AssembleBlocks(built, doc.width, doc.height, names, options);
    return built;
}

// Expects built.blocks to be filled, names to hold an entry for each block, and both heads to be
// fresh.
void AssembleBlocks(BuiltPicture& built, double width, double height,
                    const std::vector<std::string>& names, const BuildOptions& options) {
    StartHead(built.full, width, height, options);
    StartHead(built.less, width, height, options);
    LayerSink fullSink{built.full, width, height, options.maxLayerVertices};
    LayerSink lessSink{built.less, width, height, options.maxLayerVertices};
    // Must come before the loop, because the sinks store each block's colour as they add it.
    MergeColours(built, options.maxColours);
    for (std::size_t i = 0; i < built.blocks.size(); ++i) {
        const BuiltBlock& block = built.blocks[i];
        // Found on the full region and used for both versions, so a block's label has the same
        // place and size in each.
        const Pole pole = PoleOfInaccessibility(block.region, options.labelPrecision);
        fullSink.Add(Triangulate(block.region), pole, block.color, names[i]);
        Triangles reduced = Triangulate(SimplifyRegion(block.region, options.lessTolerance));
        // A simplified outline may leave no triangles; the full region is used then, so the
        // reduced version does not lose the block.
        if (reduced.indices.empty())
            reduced = Triangulate(block.region);
        lessSink.Add(reduced, pole, block.color, names[i]);
    }
}

}  // namespace pictool
