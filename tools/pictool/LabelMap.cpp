/*
 * Cuts a pixel grid into labelled areas, then grows, measures and renumbers them. Pixels are
 * stored row by row, so the neighbours of i are i - 1, i + 1, i - w and i + w, and the column
 * tests keep a step sideways from landing in the next row. The measures return one entry per label
 * and index it directly, so each label must stay below map.count; Relabel and Compact change
 * labels and count together to keep that true.
 */
#include "tools/pictool/LabelMap.h"

#include <algorithm>
#include <map>

namespace pictool {

// Flood fill from each pixel not yet labelled, with its own stack instead of recursion. In a
// single row, classes {0, 0, -1, 0} become labels {0, 0, -1, 1}: equal classes that do not touch
// get separate labels. classes needs an entry for every pixel.
LabelMap Components(int width, int height, const std::vector<int>& classes) {
    LabelMap map(width, height);
    std::vector<std::size_t> stack;
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t start = 0; start < map.Size(); ++start) {
        if (map.labels[start] >= 0 || classes[start] < 0)
            continue;
        const int label = map.count++;
        const int cls = classes[start];
        map.labels[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            const std::size_t x = i % w;
            auto visit = [&](std::size_t j) {
                if (map.labels[j] < 0 && classes[j] == cls) {
                    // Labelled when pushed rather than when popped, so no pixel enters the stack
                    // twice.
                    map.labels[j] = label;
                    stack.push_back(j);
                }
            };
            if (x > 0)
                visit(i - 1);
            if (x + 1 < w)
                visit(i + 1);
            if (i >= w)
                visit(i - w);
            if (i + w < map.Size())
                visit(i + w);
        }
    }
    return map;
}

// Growth passes only through open pixels, so a disallowed one blocks the way and a pocket no label
// can reach stays at -1. The row {0, -1, -1, -1, 1} becomes {0, 0, -1, 1, 1} and then {0, 0, 0, 1,
// 1}: a tie goes to the label whose front pixel is handled first.
void GrowLabels(LabelMap& map, const std::vector<bool>& allowed) {
    const auto w = static_cast<std::size_t>(map.width);
    const std::size_t n = map.Size();
    auto open = [&](std::size_t j) { return map.labels[j] < 0 && (allowed.empty() || allowed[j]); };
    std::vector<std::size_t> front, next;
    // The first front holds just the labelled pixels with an open neighbour; the others have
    // nothing to spread to.
    for (std::size_t i = 0; i < n; ++i) {
        if (map.labels[i] < 0)
            continue;
        const std::size_t x = i % w;
        if ((x > 0 && open(i - 1)) || (x + 1 < w && open(i + 1)) || (i >= w && open(i - w)) ||
            (i + w < n && open(i + w)))
            front.push_back(i);
    }
    // Breadth first, one ring at a time, so every pixel takes the label nearest to it.
    while (!front.empty()) {
        next.clear();
        for (const std::size_t i : front) {
            const int label = map.labels[i];
            const std::size_t x = i % w;
            auto visit = [&](std::size_t j) {
                if (open(j)) {
                    map.labels[j] = label;
                    next.push_back(j);
                }
            };
            if (x > 0)
                visit(i - 1);
            if (x + 1 < w)
                visit(i + 1);
            if (i >= w)
                visit(i - w);
            if (i + w < n)
                visit(i + w);
        }
        front.swap(next);
    }
}

std::vector<long> Areas(const LabelMap& map) {
    std::vector<long> areas(static_cast<std::size_t>(map.count), 0);
    for (const int l : map.labels) {
        if (l >= 0)
            areas[static_cast<std::size_t>(l)]++;
    }
    return areas;
}

// Two sweeps over the grid: the first brings distances from the left and above, the second from
// the right and below. Each pixel ends with its distance to the outside of its area, and the
// largest one in an area sets the thickness.
std::vector<double> Thickness(const LabelMap& map) {
    const int w = map.width, h = map.height;
    // Chamfer distances in thirds of a pixel (3 straight, 4 diagonal).
    std::vector<int> d(map.Size());
    auto at = [&](int x, int y) -> std::size_t {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x);
    };
    // Positions off the grid count as different, so the image border bounds an area just as
    // another label does.
    auto same = [&](std::size_t i, int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && map.labels[at(x, y)] == map.labels[i];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = at(x, y);
            // A pixel on its area's edge counts one pixel; inside, one more than the nearest.
            const bool edge = !same(i, x - 1, y) || !same(i, x + 1, y) || !same(i, x, y - 1) ||
                              !same(i, x, y + 1);
            int best = 3;
            if (!edge) {
                // Off the edge, all four side neighbours are known to be in the same area and on
                // the grid; only the diagonal ones still need checking.
                best = std::min(d[at(x - 1, y)], d[at(x, y - 1)]) + 3;
                if (same(i, x - 1, y - 1))
                    best = std::min(best, d[at(x - 1, y - 1)] + 4);
                if (same(i, x + 1, y - 1))
                    best = std::min(best, d[at(x + 1, y - 1)] + 4);
            }
            d[i] = best;
        }
    }
    // Must run in the opposite order, so that the right and lower neighbours are final when read.
    // Edge pixels keep their 3, as every candidate is at least 6.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            const std::size_t i = at(x, y);
            int best = d[i];
            if (same(i, x + 1, y))
                best = std::min(best, d[at(x + 1, y)] + 3);
            if (same(i, x, y + 1))
                best = std::min(best, d[at(x, y + 1)] + 3);
            if (same(i, x + 1, y + 1))
                best = std::min(best, d[at(x + 1, y + 1)] + 4);
            if (same(i, x - 1, y + 1))
                best = std::min(best, d[at(x - 1, y + 1)] + 4);
            d[i] = best;
        }
    }
    std::vector<double> thickness(static_cast<std::size_t>(map.count), 0);
    for (std::size_t i = 0; i < map.Size(); ++i) {
        const int l = map.labels[i];
        if (l >= 0) {
            // Distance to the nearest outside pixel's centre, less half a pixel, twice.
            double& t = thickness[static_cast<std::size_t>(l)];
            // A strip one pixel wide has d = 3 and gives 2 * 3 / 3 - 1 = 1. One three wide has d =
            // 6 in the middle and gives 3, while one two wide is all edge and gives 1.
            t = std::max(t, 2.0 * d[i] / 3.0 - 1.0);
        }
    }
    return thickness;
}

std::vector<std::vector<std::pair<int, int>>> Neighbours(const LabelMap& map) {
    std::vector<std::map<int, int>> borders(static_cast<std::size_t>(map.count));
    const auto w = static_cast<std::size_t>(map.width);
    // Counted on both sides, so the two labels always agree on the border's length. Unlabelled
    // pixels have no part in it.
    auto meet = [&](int a, int b) {
        if (a >= 0 && b >= 0 && a != b) {
            borders[static_cast<std::size_t>(a)][b]++;
            borders[static_cast<std::size_t>(b)][a]++;
        }
    };
    // Looking only right and down meets each pixel edge once. Two areas side by side along two
    // rows get a border of 2.
    for (std::size_t i = 0; i < map.Size(); ++i) {
        if (i % w + 1 < w)
            meet(map.labels[i], map.labels[i + 1]);
        if (i + w < map.Size())
            meet(map.labels[i], map.labels[i + w]);
    }
    std::vector<std::vector<std::pair<int, int>>> out(borders.size());
    // The map is sorted by key, so each list comes in ascending label order.
    for (std::size_t l = 0; l < borders.size(); ++l)
        out[l].assign(borders[l].begin(), borders[l].end());
    return out;
}

// Several old labels may share a new one, which joins their areas. The count is taken as given, so
// it must be above every new label.
void Relabel(LabelMap& map, const std::vector<int>& newOf, int count) {
    for (int& l : map.labels) {
        if (l >= 0)
            l = newOf[static_cast<std::size_t>(l)];
    }
    map.count = count;
}

// Labels {2, 2, 0, -1, 2} with a count of 3 become {0, 0, 1, -1, 0} with a count of 2; numbers
// that no pixel uses disappear.
void Compact(LabelMap& map) {
    std::vector<int> newOf(static_cast<std::size_t>(map.count), -1);
    int next = 0;
    for (int& l : map.labels) {
        if (l < 0)
            continue;
        int& n = newOf[static_cast<std::size_t>(l)];
        if (n < 0)
            n = next++;
        l = n;
    }
    map.count = next;
}

}  // namespace pictool
