#pragma once
// Builds the picture files of a catalogue entry from an SVG: every filled shape is cut by
// the shapes painted over it, each remaining connected region becomes one block (in painting
// order, which fixes the colour numbering), triangulated, with its label at the pole of
// inaccessibility. The reduced file keeps the same blocks with simplified outlines. Too many
// colours can be merged down to a given number first.

#include <string>
#include <vector>

#include "game/coloring/SvgHead.h"
#include "tools/pictool/SvgDocument.h"
#include "tools/pictool/Tessellator.h"

namespace pictool {

struct BuildOptions {
    int maxLayerVertices = 65000;  // below the 16-bit limit with room to spare
    double minRegionArea = 2.0;    // px²; smaller slivers are unpaintable
    double lessTolerance = 1.5;    // px, outline simplification of the reduced file
    double labelPrecision = 0.5;   // px
    Rgb outlineColor{0.18, 0.18, 0.18};
    // Fills darker than this (relative luminance) are line art, as in outlined clip art: they
    // still cover what lies below but are drawn into the base image instead of painted.
    double inkLuminance = 0.06;
    // Above this many colours the nearest ones are merged (blocks then share a colour number);
    // 0 keeps every colour.
    int maxColours = 0;
    // Outline points the tessellator may take while cutting each shape by the shapes over it;
    // a pile of overlapping shapes costs their count squared.
    std::size_t maxCutPoints = 10000000;
};

struct BuiltBlock {
    Region region;  // output pixels, y downward
    Rgb color;
    int shape = -1;  // the document's shape it is part of
};

struct BuiltPicture {
    SvgHead full;
    SvgHead less;
    std::vector<BuiltBlock> blocks;
    std::vector<BuiltBlock> ink;  // near-black areas: drawn into the line art, not painted
    int droppedSlivers = 0;
    int sourceColours = 0;  // distinct block colours before any merging
};

// Throws std::runtime_error when a block cannot be stored (more than 65535 vertices) or the
// cutting would take more than `maxCutPoints`.
BuiltPicture BuildPicture(const SvgDocument& doc, const BuildOptions& options = {});

// The picture files of blocks found another way (from pixels): built.blocks in their order,
// named by `names` in messages, on a width × height picture. Merges colours as BuildPicture
// does and fills built.full and built.less. Throws as BuildPicture does.
void AssembleBlocks(BuiltPicture& built, double width, double height,
                    const std::vector<std::string>& names, const BuildOptions& options);

}  // namespace pictool
