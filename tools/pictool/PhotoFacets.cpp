/*
 * Turns a photo into flat-coloured areas by clustering its pixels' Lab colours, labelling the
 * connected pixels of each class, and merging small, thin or surplus facets into their most
 * similar neighbour. FindFacets runs the stages in order, on arrays indexed by pixel or by first
 * label. During merging the label map is left alone and into records who joined whom, so pixels
 * are relabelled once at the end. A facet's colour is the cluster centre of the facet that
 * survived, not an average of what was merged in. Randomness comes only from the given seed.
 */
#include "tools/pictool/PhotoFacets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <unordered_map>

#include "tools/pictool/ColourMerge.h"

namespace pictool {
namespace {

struct LabF {
    float l, a, b;
};

float Distance2(const LabF& p, const LabF& q) {
    const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

// White comes out as l = 100 with a and b near 0, and the grey 128, 128, 128 as an l of about
// 53.6.
std::vector<LabF> ToLabPixels(const RasterImage& image) {
    // sRGB to linear by table; the cube root only once a pixel.
    std::array<double, 256> linear{};
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        linear[static_cast<std::size_t>(v)] =
            c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    std::vector<LabF> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.rgb[i * 3];
        const double r = linear[p[0]], g = linear[p[1]], b = linear[p[2]];
        const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
        const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
        const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
        const double fx = f(x), fy = f(y), fz = f(z);
        out[i] = {static_cast<float>(116 * fy - 16), static_cast<float>(500 * (fx - fy)),
                  static_cast<float>(200 * (fy - fz))};
    }
    return out;
}

// k-means++ start and Lloyd steps on a sample of the pixels.
std::vector<LabF> Cluster(const std::vector<LabF>& pixels, int k, unsigned seed) {
    // The standard distributions differ between libraries, so one seed is sure to repeat its
    // result only with the same one.
    std::mt19937 rng(seed);
    std::vector<LabF> sample;
    const std::size_t want = std::min<std::size_t>(pixels.size(), 40000);
    // Needs at least one pixel, since the range ends at size - 1. Up to 40000 pixels are all used
    // in order; above that, draws may repeat a pixel.
    std::uniform_int_distribution<std::size_t> pick(0, pixels.size() - 1);
    for (std::size_t i = 0; i < want; ++i)
        sample.push_back(pixels[want == pixels.size() ? i : pick(rng)]);
    std::vector<LabF> centres{sample[pick(rng) % sample.size()]};
    std::vector<float> nearest(sample.size(), std::numeric_limits<float>::max());
    while (static_cast<int>(centres.size()) < k) {
        double total = 0;
        for (std::size_t i = 0; i < sample.size(); ++i) {
            // Only the newest centre can shorten a distance, so earlier centres need no second
            // look.
            nearest[i] = std::min(nearest[i], Distance2(sample[i], centres.back()));
            total += nearest[i];
        }
        if (total <= 0)
            break;  // fewer distinct colours than asked for
        // Picks a sample with a chance in proportion to its squared distance: for weights 1, 0, 3
        // a draw of 2 passes the first two and stops at the third. The last sample stands in if
        // rounding leaves at above 0.
        double at = std::uniform_real_distribution<double>(0, total)(rng);
        std::size_t chosen = sample.size() - 1;
        for (std::size_t i = 0; i < sample.size(); ++i) {
            at -= nearest[i];
            if (at <= 0) {
                chosen = i;
                break;
            }
        }
        centres.push_back(sample[chosen]);
    }
    std::vector<int> of(sample.size(), 0);
    for (int iteration = 0; iteration < 30; ++iteration) {
        bool moved = false;
        for (std::size_t i = 0; i < sample.size(); ++i) {
            int best = 0;
            float bestD = std::numeric_limits<float>::max();
            for (std::size_t c = 0; c < centres.size(); ++c) {
                const float d = Distance2(sample[i], centres[c]);
                if (d < bestD) {
                    bestD = d;
                    best = static_cast<int>(c);
                }
            }
            moved = moved || of[i] != best;
            of[i] = best;
        }
        std::vector<double> sum(centres.size() * 3, 0);
        std::vector<long> count(centres.size(), 0);
        for (std::size_t i = 0; i < sample.size(); ++i) {
            const auto c = static_cast<std::size_t>(of[i]);
            sum[c * 3] += sample[i].l;
            sum[c * 3 + 1] += sample[i].a;
            sum[c * 3 + 2] += sample[i].b;
            count[c]++;
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            // A centre with no samples stays where it was, which avoids a division by zero.
            if (count[c] > 0) {
                const double n = static_cast<double>(count[c]);
                centres[c] = {static_cast<float>(sum[c * 3] / n),
                              static_cast<float>(sum[c * 3 + 1] / n),
                              static_cast<float>(sum[c * 3 + 2] / n)};
            }
        }
        if (!moved && iteration > 0)
            break;
    }
    return centres;
}

// Each pixel takes the class most of its 3 × 3 neighbourhood has, when that is at least five.
std::vector<int> Majority(const std::vector<int>& classes, int width, int height, int k) {
    // Votes read classes and results go to out, so a pixel changed in this pass does not sway its
    // neighbours. The outermost pixels keep their class.
    std::vector<int> out = classes;
    std::vector<int> votes(static_cast<std::size_t>(k));
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            std::fill(votes.begin(), votes.end(), 0);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    votes[static_cast<std::size_t>(
                        classes[static_cast<std::size_t>(y + dy) * width + (x + dx)])]++;
            }
            const auto top = std::max_element(votes.begin(), votes.end());
            // Five of nine votes can be held by only one class, so ties never decide; with 4, 4
            // and 1 the pixel stays as it is.
            if (*top >= 5)
                out[static_cast<std::size_t>(y) * width + x] =
                    static_cast<int>(top - votes.begin());
        }
    }
    return out;
}

}  // namespace

Facets FindFacets(const RasterImage& image, const FacetOptions& options) {
    const std::vector<LabF> pixels = ToLabPixels(image);
    const std::vector<LabF> centres = Cluster(pixels, std::max(1, options.colours), options.seed);
    // Cluster may return fewer centres than asked for, so k is taken from the result.
    const int k = static_cast<int>(centres.size());
    std::vector<int> classes(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        int best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (int c = 0; c < k; ++c) {
            const float d = Distance2(pixels[i], centres[static_cast<std::size_t>(c)]);
            if (d < bestD) {
                bestD = d;
                best = c;
            }
        }
        classes[i] = best;
    }
    for (int pass = 0; pass < 2; ++pass)
        classes = Majority(classes, image.width, image.height, k);

    LabelMap map = Components(image.width, image.height, classes);
    const auto count = static_cast<std::size_t>(map.count);
    // Each pixel overwrites its label's class, so this relies on Components giving every label
    // pixels of a single class.
    std::vector<int> classOf(count, 0);
    for (std::size_t i = 0; i < map.Size(); ++i)
        classOf[static_cast<std::size_t>(map.labels[i])] = classes[i];
    const std::vector<long> firstAreas = Areas(map);
    const std::vector<double> thickness = Thickness(map);
    std::vector<long> area = firstAreas;
    std::vector<std::unordered_map<int, int>> border(count);
    {
        const auto pairs = Neighbours(map);
        for (std::size_t l = 0; l < count; ++l)
            border[l] = {pairs[l].begin(), pairs[l].end()};
    }

    // Smallest first; a facet popped again after growing is looked at with its new size.
    std::vector<int> into(count);
    for (std::size_t l = 0; l < count; ++l)
        into[l] = static_cast<int>(l);
    using Item = std::pair<long, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    for (std::size_t l = 0; l < count; ++l)
        queue.push({area[l], static_cast<int>(l)});
    std::vector<bool> alive(count, true);
    long living = static_cast<long>(count);
    Facets result;
    while (!queue.empty() && living > 1) {
        const auto [size, facet] = queue.top();
        queue.pop();
        const auto f = static_cast<std::size_t>(facet);
        // Skips entries left behind by facets that were merged away or have grown since they were
        // pushed.
        if (!alive[f] || size != area[f])
            continue;
        // Thickness was measured before any merging, so it counts only while the facet still has
        // its first area.
        const bool thin = area[f] == firstAreas[f] && thickness[f] < options.minWidth;
        // A kept facet can leave the queue for good because living only falls: once within
        // maxRegions it stays there. Over that limit even a large facet is merged, smallest first.
        if (size >= options.minArea && !thin && living <= options.maxRegions)
            continue;
        if (border[f].empty())
            continue;
        // The most similar neighbour; the longest shared border between equals.
        int target = -1;
        float bestD = std::numeric_limits<float>::max();
        int bestBorder = 0;
        for (const auto& [other, length] : border[f]) {
            const float d = Distance2(
                centres[static_cast<std::size_t>(classOf[f])],
                centres[static_cast<std::size_t>(classOf[static_cast<std::size_t>(other)])]);
            if (d < bestD - 1e-3f || (d < bestD + 1e-3f && length > bestBorder)) {
                bestD = d;
                bestBorder = length;
                target = other;
            }
        }
        const auto t = static_cast<std::size_t>(target);
        // Hands the borders of f to the target on both sides. If f meets t along 5 and o along 3,
        // and t and o meet along 4, both then record 7 for each other. Erasing f everywhere keeps
        // merged facets from being chosen as targets.
        for (const auto& [other, length] : border[f]) {
            const auto o = static_cast<std::size_t>(other);
            border[o].erase(facet);
            if (o == t)
                continue;
            border[o][target] += length;
            border[t][other] += length;
        }
        border[t].erase(facet);
        border[f].clear();
        alive[f] = false;
        into[f] = target;
        area[t] += area[f];
        queue.push({area[t], target});
        --living;
        result.mergedFacets++;
    }

    std::vector<int> newOf(count, -1);
    for (std::size_t l = 0; l < count; ++l) {
        int r = static_cast<int>(l);
        // Follows the chain of merges to the facet that survived. It ends because a target is
        // alive when chosen and points elsewhere only if it is merged later.
        while (into[static_cast<std::size_t>(r)] != r)
            r = into[static_cast<std::size_t>(r)];
        newOf[l] = r;
    }
    // Numbered in the order their first pixel comes, each with its facet's reduced colour.
    std::vector<int> compact(count, -1);
    int next = 0;
    for (int& label : map.labels) {
        const auto root = static_cast<std::size_t>(newOf[static_cast<std::size_t>(label)]);
        // Label and colour are added together, so entry n of result.colour belongs to label n and
        // the labels run from 0 without gaps.
        if (compact[root] < 0) {
            compact[root] = next++;
            const LabF& c = centres[static_cast<std::size_t>(classOf[root])];
            result.colour.push_back(FromLab({c.l, c.a, c.b}));
        }
        label = compact[root];
    }
    map.count = next;
    result.map = std::move(map);
    return result;
}

}  // namespace pictool
