#pragma once
// A picture cut into areas on a pixel grid: one label a pixel (-1 for none yet), with the
// measures the raster stages decide by: each area's size, how thick it is, who its
// neighbours are.

#include <cstdint>
#include <utility>
#include <vector>

namespace pictool {

struct LabelMap {
    int width = 0;
    int height = 0;
    int count = 0;            // labels are 0 .. count-1
    std::vector<int> labels;  // rows from the top

    LabelMap() = default;
    LabelMap(int w, int h) : width(w), height(h), labels(static_cast<std::size_t>(w) * h, -1) {}

    std::size_t Size() const { return labels.size(); }
};

// The 4-connected areas of equal class; pixels of a negative class stay unlabelled. Labels
// are numbered in the order their first pixel comes, row by row.
LabelMap Components(int width, int height, const std::vector<int>& classes);

// Gives every unlabelled pixel the label of the nearest labelled one (steps between
// 4-neighbours); pixels where `allowed` is false are left alone (empty: all allowed).
void GrowLabels(LabelMap& map, const std::vector<bool>& allowed = {});

std::vector<long> Areas(const LabelMap& map);

// How thick each area is: the diameter, in pixels, of the largest disc that fits inside it
// (by a 3-4 chamfer distance to the nearest pixel of another label or the image edge).
std::vector<double> Thickness(const LabelMap& map);

// Neighbour labels of each label with the length of the border they share, in pixel edges.
std::vector<std::vector<std::pair<int, int>>> Neighbours(const LabelMap& map);

// Applies newOf (per old label: the new label, or -1 to unlabel) and sets count to `count`.
void Relabel(LabelMap& map, const std::vector<int>& newOf, int count);

// Renumbers the used labels 0.. in the order their first pixel comes.
void Compact(LabelMap& map);

}  // namespace pictool
