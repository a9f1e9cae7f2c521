/*
 * Gives every area of a picture one colour, by either of two routes that return a list indexed by
 * area label. Without a reference, areas are coloured one at a time from a fixed list, and each
 * choice changes the counts that decide which area comes next and which colour it gets. With a
 * reference, each area's median is measured from histograms, near-equal medians are grouped with
 * the largest areas leading, and the groups are merged down to the limit before being mapped back
 * to areas.
 */
#include "tools/pictool/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictool/ColourMerge.h"

namespace pictool {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xF4A261 gives 244, 162 and 97 over 255, about 0.96,
// 0.64 and 0.38.
Rgb Hex(unsigned v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

// Colours closer than this (ΔE 1976) read as one to a player.
constexpr double kSameColour = 6;

}  // namespace

const std::vector<Rgb>& PleasantPalette() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Rgb> palette = [] {
        std::vector<Rgb> p;
        for (unsigned v : {0xF4A261u, 0x8ECAE6u, 0xB5E48Cu, 0xFFD166u, 0xCDB4DBu, 0xEF8A8Au,
                           0x6FC2B0u, 0xFFB5A7u, 0x90A9E0u, 0xE9C46Au, 0xA3B18Au, 0xD4A373u,
                           0x84A59Du, 0xF6BD60u, 0xBDE0FEu, 0xE5989Bu, 0x9C89B8u, 0xC9E4CAu,
                           0xF28482u, 0x7FB7BEu, 0xFFE5B4u, 0xB08968u, 0x95D5B2u, 0xFFAFCCu})
            p.push_back(Hex(v));
        return p;
    }();
    return palette;
}

// Needs one entry in areas per entry in neighbours, and each border listed from both sides, since
// a choice is passed on only through the picked area's own list. Every step scans all areas, so
// the time grows at least with the square of their number.
std::vector<Rgb> ColourByNeighbours(const std::vector<std::vector<std::pair<int, int>>>& neighbours,
                                    const std::vector<long>& areas, int maxColours) {
    const std::vector<Rgb>& palette = PleasantPalette();
    const int colours = std::clamp(maxColours, 1, static_cast<int>(palette.size()));
    const std::size_t n = neighbours.size();
    std::vector<int> colourOf(n, -1);
    std::vector<long> used(static_cast<std::size_t>(colours), 0);
    std::vector<std::vector<bool>> taken(n, std::vector<bool>(static_cast<std::size_t>(colours)));
    std::vector<int> saturation(n, 0);
    for (std::size_t step = 0; step < n; ++step) {
        // The uncoloured area with the most distinct neighbour colours; larger first.
        std::size_t pick = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (colourOf[i] >= 0)
                continue;
            if (pick == n || saturation[i] > saturation[pick] ||
                (saturation[i] == saturation[pick] && areas[i] > areas[pick]))
                pick = i;
        }
        // Free colours first, the least painted of them; when none is free, the colour the
        // neighbours share the shortest border with.
        std::vector<long> conflict(static_cast<std::size_t>(colours), 0);
        for (const auto& [other, border] : neighbours[pick]) {
            const int c = colourOf[static_cast<std::size_t>(other)];
            if (c >= 0)
                conflict[static_cast<std::size_t>(c)] += border;
        }
        // A free colour has conflict 0 and so beats any colour with a shared border, which lets
        // one comparison serve both cases. With conflicts 0, 12, 0 and painted areas 500, 0, 300
        // the third colour wins; full ties go to the earlier colour.
        int best = 0;
        for (int c = 1; c < colours; ++c) {
            const auto k = static_cast<std::size_t>(c), b = static_cast<std::size_t>(best);
            if (conflict[k] < conflict[b] || (conflict[k] == conflict[b] && used[k] < used[b]))
                best = c;
        }
        colourOf[pick] = best;
        used[static_cast<std::size_t>(best)] += areas[pick];
        for (const auto& [other, border] : neighbours[pick]) {
            const auto o = static_cast<std::size_t>(other);
            // The flag makes a colour count once however many neighbours have it; otherwise
            // saturation would count coloured neighbours, not distinct colours.
            if (colourOf[o] < 0 && !taken[o][static_cast<std::size_t>(best)]) {
                taken[o][static_cast<std::size_t>(best)] = true;
                saturation[o]++;
            }
        }
    }
    std::vector<Rgb> out;
    out.reserve(n);
    for (const int c : colourOf)
        out.push_back(palette[static_cast<std::size_t>(c)]);
    return out;
}

std::vector<Rgb> ColoursFromReference(const LabelMap& map, const std::vector<bool>& sample,
                                      const RasterImage& reference, int maxColours) {
    // Brought to the map's size so that pixel i means the same place in the labels, the sample and
    // the reference.
    const RasterImage ref = Resized(reference, map.width, map.height);
    const auto count = static_cast<std::size_t>(map.count);
    // Per area and channel a histogram; twice over: sampled pixels, and all as the fallback.
    std::vector<std::array<std::array<int, 256>, 3>> chosen(count), all(count);
    for (auto* h : {&chosen, &all}) {
        for (auto& area : *h) {
            for (auto& channel : area)
                channel.fill(0);
        }
    }
    std::vector<long> chosenCount(count, 0), allCount(count, 0);
    for (std::size_t i = 0; i < map.Size(); ++i) {
        const int l = map.labels[i];
        if (l < 0)
            continue;
        const auto a = static_cast<std::size_t>(l);
        const std::uint8_t* p = &ref.rgb[i * 3];
        for (int c = 0; c < 3; ++c)
            all[a][static_cast<std::size_t>(c)][p[c]]++;
        allCount[a]++;
        if (sample.empty() || sample[i]) {
            for (int c = 0; c < 3; ++c)
                chosen[a][static_cast<std::size_t>(c)][p[c]]++;
            chosenCount[a]++;
        }
    }
    // Lower median: the first value at which half the pixels have been seen, so 10, 10, 20, 30
    // gives 10. The channels are taken separately, so the result may be a colour no pixel has.
    auto median = [](const std::array<int, 256>& h, long total) {
        long seen = 0;
        for (int v = 0; v < 256; ++v) {
            seen += h[static_cast<std::size_t>(v)];
            if (2 * seen >= total)
                return v / 255.0;
        }
        return 1.0;
    };
    std::vector<Rgb> medians(count);
    for (std::size_t a = 0; a < count; ++a) {
        const bool own = chosenCount[a] > 0;
        const auto& h = own ? chosen[a] : all[a];
        const long total = own ? chosenCount[a] : allCount[a];
        medians[a] = {median(h[0], total), median(h[1], total), median(h[2], total)};
    }

    // Near-equal colours become one (largest areas lead), then the nearest are merged.
    const std::vector<long> areas = Areas(map);
    std::vector<std::size_t> order(count);
    for (std::size_t a = 0; a < count; ++a)
        order[a] = a;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return areas[x] > areas[y]; });
    std::vector<ColourUse> groups;
    std::vector<int> groupOf(count, -1);
    for (const std::size_t a : order) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // The first group close enough takes the area, and the group keeps its founder's
            // colour while only its weight grows, so groups cannot drift and the larger areas set
            // the colours.
            if (DeltaE(groups[g].color, medians[a]) < kSameColour) {
                groupOf[a] = static_cast<int>(g);
                groups[g].weight += static_cast<double>(areas[a]);
                break;
            }
        }
        if (groupOf[a] < 0) {
            groupOf[a] = static_cast<int>(groups.size());
            groups.push_back({medians[a], static_cast<double>(areas[a])});
        }
    }
    const MergedPalette merged = MergeNearestColours(groups, maxColours);
    std::vector<Rgb> out(count);
    for (std::size_t a = 0; a < count; ++a) {
        const auto g = static_cast<std::size_t>(groupOf[a]);
        out[a] = merged.colours[static_cast<std::size_t>(merged.of[g])];
    }
    return out;
}

}  // namespace pictool
