#include "tools/pictool/LineArtRegions.h"

#include <algorithm>
#include <stdexcept>

namespace pictool {
namespace {

// Square dilation by `radius` pixels, one axis at a time.
std::vector<bool> Thickened(const std::vector<bool>& ink, int width, int height, int radius) {
    if (radius <= 0)
        return ink;
    auto at = [&](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    };
    std::vector<bool> rows(ink.size(), false), out(ink.size(), false);
    for (int y = 0; y < height; ++y) {
        int last = -1000000;  // the last ink column seen
        for (int x = 0; x < width + radius; ++x) {
            if (x < width && ink[at(x, y)])
                last = x;
            const int target = x - radius;
            if (target >= 0 && target < width)
                rows[at(target, y)] = x - last <= 2 * radius;
        }
    }
    for (int x = 0; x < width; ++x) {
        int last = -1000000;
        for (int y = 0; y < height + radius; ++y) {
            if (y < height && rows[at(x, y)])
                last = y;
            const int target = y - radius;
            if (target >= 0 && target < height)
                out[at(x, target)] = y - last <= 2 * radius;
        }
    }
    return out;
}

}  // namespace

LineArtRegions FindLineArtRegions(const RasterImage& page, const LineArtOptions& options) {
    LineArtRegions result;
    const std::size_t n = static_cast<std::size_t>(page.width) * page.height;
    result.ink.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        result.ink[i] = page.Luma(i) < options.inkLevel;

    // Paper away from the thickened ink decides the areas; a gap the thickening closes no
    // longer joins the areas on its two sides.
    const std::vector<bool> closed =
        Thickened(result.ink, page.width, page.height, (options.gap + 1) / 2);
    std::vector<int> classes(n);
    for (std::size_t i = 0; i < n; ++i)
        classes[i] = closed[i] ? -1 : 0;
    LabelMap map = Components(page.width, page.height, classes);

    // Back over the paper the thickening took, then measured as the player will see them.
    std::vector<bool> paper(n);
    for (std::size_t i = 0; i < n; ++i)
        paper[i] = !result.ink[i];
    GrowLabels(map, paper);
    const std::vector<long> areas = Areas(map);
    const std::vector<double> thickness = Thickness(map);
    std::vector<int> newOf(static_cast<std::size_t>(map.count), -1);
    int kept = 0;
    for (std::size_t l = 0; l < newOf.size(); ++l) {
        if (areas[l] >= options.minArea && thickness[l] >= options.minWidth) {
            newOf[l] = kept++;
        } else {
            result.droppedSpecks++;
        }
    }
    if (kept == 0)
        throw std::runtime_error("no area between the lines is big enough to colour");
    Relabel(map, newOf, kept);
    GrowLabels(map);
    result.map = std::move(map);
    return result;
}

}  // namespace pictool
