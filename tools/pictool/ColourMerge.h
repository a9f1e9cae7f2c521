#pragma once
// Fewer colours for a picture whose palette would not fit a player's screen: the two nearest
// colours (CIELAB distance, ΔE 1976) become one, their area-weighted mean, until few enough
// are left.

#include <vector>

#include "tools/pictool/SvgColor.h"

namespace pictool {

struct Lab {
    double l = 0, a = 0, b = 0;
};

Lab ToLab(const Rgb& c);
Rgb FromLab(const Lab& c);  // clamped to the sRGB cube
double DeltaE(const Rgb& x, const Rgb& y);

struct ColourUse {
    Rgb color;
    double weight = 1;  // the area the colour covers
};

struct MergedPalette {
    std::vector<Rgb> colours;  // in order of their first source colour
    std::vector<int> of;       // per source colour, its index in `colours`
};

// Keeps every colour when there are no more than `maxColours` (or `maxColours` < 1).
MergedPalette MergeNearestColours(const std::vector<ColourUse>& uses, int maxColours);

}  // namespace pictool
