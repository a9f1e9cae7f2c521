/*
 * Adds up, shape by shape, a fill area and a stroke area measured on the flattened points and
 * divides the sum by the picture's area, so two overlapping fills that each cover the picture give
 * 2.
 */
#include "tools/pictool/PaintCost.h"

#include <algorithm>
#include <cmath>

namespace pictool {
namespace {

// The part of a box inside the picture, grown by `margin` on every side first.
double ClippedArea(const Box& b, double margin, double width, double height) {
    const double w = std::min(b.maxX + margin, width) - std::max(b.minX - margin, 0.0);
    const double h = std::min(b.maxY + margin, height) - std::max(b.minY - margin, 0.0);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

double PaintedPictures(const SvgDocument& doc) {
    const double picture = doc.width * doc.height;
    // Written as a negation so that a NaN size also returns 0 here, before the division below.
    if (!(picture > 0))
        return 0;
    double painted = 0;
    for (const Shape& s : doc.shapes) {
        Box box;
        double length = 0;
        for (const Subpath& p : s.subpaths) {
            for (std::size_t i = 0; i < p.points.size(); ++i) {
                box.Add(p.points[i]);
                if (i > 0) {
                    length += std::hypot(p.points[i].x - p.points[i - 1].x,
                                         p.points[i].y - p.points[i - 1].y);
                }
            }
        }
        if (box.Empty())
            continue;
        if (s.filled)
            painted += ClippedArea(box, 0, doc.width, doc.height);
        if (s.stroked) {
            const double half = s.strokeWidth / 2;
            // A thin diagonal has a large box but little ink, so the length estimate wins: 100 px
            // long and 2 px wide gives 102 * 2 = 204.
            painted += std::min(ClippedArea(box, half, doc.width, doc.height),
                                (length + s.strokeWidth) * s.strokeWidth);
        }
    }
    return painted / picture;
}

}  // namespace pictool
