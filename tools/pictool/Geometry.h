#pragma once
// The picture authoring tool: SVG in, picture files and images out. This header holds the
// plane geometry the stages share: points, contours, affine transforms.

#include <cmath>
#include <vector>

namespace pictool {

struct Point {
    double x = 0;
    double y = 0;
};

// A closed polygon; the last point is not repeated.
using Contour = std::vector<Point>;

// x' = a x + c y + e, y' = b x + d y + f, as SVG's matrix(a b c d e f).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // this after other: (this * other)(p) = this(other(p)).
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    // How much lengths grow on average, for curve tolerances and stroke widths.
    double Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

double SignedArea(const Contour& c);

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void Add(Point p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool Empty() const { return minX > maxX; }
    bool Overlaps(const Box& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

Box BoundsOf(const std::vector<Contour>& contours);

// Point in polygon set under the even-odd rule.
bool InsideEvenOdd(const std::vector<Contour>& contours, Point p);

// Douglas-Peucker on a closed contour; returns fewer than 3 points when it collapses.
Contour Simplify(const Contour& contour, double tolerance);

}  // namespace pictool
