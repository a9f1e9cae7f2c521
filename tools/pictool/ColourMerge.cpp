/*
 * Converts sRGB colours to CIELAB and back, and shrinks a palette by folding the two nearest
 * clusters into one until few enough are left. A cluster starts as one source colour and keeps
 * that colour's index. A merged one is not erased but marked dead and linked to its survivor
 * through root, so indexes stay valid throughout. The last pass follows those links to number the
 * survivors and map each source colour to one.
 */
#include "tools/pictool/ColourMerge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pictool {
namespace {

// D65 white.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

// Undoes the sRGB transfer curve, with a straight piece near black. The clamp comes first, so
// out-of-range input counts as 0 or 1.
double ToLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double FromLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// The straight piece meets the cube root at t = (6/29)^3, where both give 6/29, so nearly equal
// dark colours get nearly equal Lab values.
double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

double LabFInverse(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29.0);
}

}  // namespace

Lab ToLab(const Rgb& c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = LabF(x / kXn), fy = LabF(y / kYn), fz = LabF(z / kZn);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Runs the steps of ToLab backwards. A mean of Lab values may lie outside sRGB; FromLinear then
// clamps each channel by itself.
Rgb FromLab(const Lab& c) {
    const double fy = (c.l + 16) / 116, fx = fy + c.a / 500, fz = fy - c.b / 200;
    const double x = LabFInverse(fx) * kXn, y = LabFInverse(fy) * kYn, z = LabFInverse(fz) * kZn;
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return {FromLinear(r), FromLinear(g), FromLinear(b)};
}

double DeltaE(const Rgb& x, const Rgb& y) {
    const Lab p = ToLab(x), q = ToLab(y);
    return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

MergedPalette MergeNearestColours(const std::vector<ColourUse>& uses, int maxColours) {
    struct Cluster {
        Lab mean;
        double weight;
        int members = 1;
        bool alive = true;
    };
    std::vector<Cluster> clusters;
    std::vector<int> root(uses.size());
    for (std::size_t i = 0; i < uses.size(); ++i) {
        // The floor on the weight keeps the sum of two weights above zero, as the merge below
        // divides by it.
        clusters.push_back({ToLab(uses[i].color), std::max(uses[i].weight, 1e-9)});
        root[i] = static_cast<int>(i);
    }
    // Follows links until a cluster that is its own root. After merging 2 into 1 and then 1 into
    // 0, root is {0, 0, 1} and find(2) goes 2, 1, 0.
    auto find = [&](int i) {
        while (root[static_cast<std::size_t>(i)] != i)
            i = root[static_cast<std::size_t>(i)];
        return i;
    };
    std::size_t alive = clusters.size();
    // The sign is tested before the cast, which would turn a negative limit into a huge one.
    // Inside the loop at least two clusters are alive, so there is a pair to merge. Each round
    // compares all living pairs again, so the cost grows with the cube of the palette size.
    while (maxColours > 0 && alive > static_cast<std::size_t>(maxColours)) {
        // The nearest pair; between equally near pairs, the one covering less.
        double best = std::numeric_limits<double>::max(), bestWeight = best;
        std::size_t a = 0, b = 0;
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            if (!clusters[i].alive)
                continue;
            for (std::size_t j = i + 1; j < clusters.size(); ++j) {
                if (!clusters[j].alive)
                    continue;
                const Lab& p = clusters[i].mean;
                const Lab& q = clusters[j].mean;
                const double d = std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
                const double w = clusters[i].weight + clusters[j].weight;
                if (d < best || (d == best && w < bestWeight)) {
                    best = d;
                    bestWeight = w;
                    a = i;
                    b = j;
                }
            }
        }
        Cluster& into = clusters[a];
        Cluster& from = clusters[b];
        // Weights add up over merges, so the mean stays the weighted mean of all members. For
        // example, weights 3 and 1 with l 40 and 80 give 0.75 * 40 + 0.25 * 80 = 50.
        const double w = into.weight + from.weight;
        const double s = into.weight / w, t = from.weight / w;
        into.mean = {s * into.mean.l + t * from.mean.l, s * into.mean.a + t * from.mean.a,
                     s * into.mean.b + t * from.mean.b};
        into.weight = w;
        into.members += from.members;
        from.alive = false;
        root[b] = static_cast<int>(a);
        --alive;
    }

    MergedPalette palette;
    std::vector<int> index(clusters.size(), -1);
    for (std::size_t i = 0; i < uses.size(); ++i) {
        const auto r = static_cast<std::size_t>(find(static_cast<int>(i)));
        // As a is below b in each merge, a survivor has the lowest index of its group. The first i
        // to arrive here is therefore the root itself, and uses[i] is its own colour.
        if (index[r] < 0) {
            index[r] = static_cast<int>(palette.colours.size());
            // An unmerged colour stays exactly as drawn.
            palette.colours.push_back(clusters[r].members == 1 ? uses[i].color
                                                               : FromLab(clusters[r].mean));
        }
        palette.of.push_back(index[r]);
    }
    return palette;
}

}  // namespace pictool
