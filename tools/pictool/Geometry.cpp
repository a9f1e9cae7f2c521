/*
 * Measures closed polygons and thins out their points. Simplify cuts the ring into two chains,
 * Reduce marks the points worth keeping in a shared keep list, and Simplify then copies the marked
 * points in their old order.
 */
#include "tools/pictool/Geometry.h"

#include <algorithm>

namespace pictool {

// Shoelace sum; the sign tells the winding. The square (0,0), (1,0), (1,1), (0,1) gives 1, and the
// same points reversed give -1. An empty contour gives 0.
double SignedArea(const Contour& c) {
    double sum = 0;
    for (std::size_t i = 0, n = c.size(); i < n; ++i) {
        const Point& p = c[i];
        const Point& q = c[(i + 1) % n];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum / 2;
}

Box BoundsOf(const std::vector<Contour>& contours) {
    Box box;
    for (const Contour& c : contours) {
        for (const Point& p : c) {
            box.Add(p);
        }
    }
    return box;
}

bool InsideEvenOdd(const std::vector<Contour>& contours, Point p) {
    bool inside = false;
    for (const Contour& c : contours) {
        // For an empty contour j wraps to a huge value, but the loop ends before using it.
        for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
            const Point& a = c[i];
            const Point& b = c[j];
            // One end must be strictly above p.y and the other not, so a crossing through a shared
            // corner is not counted twice. Level edges fail this test, which also keeps the
            // division from meeting zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

namespace {

double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A segment of no length falls back to the distance from a. The clamp below measures to the
    // segment, not to the endless line through it.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

void Reduce(const Contour& c, std::size_t first, std::size_t last, double tolerance,
            std::vector<bool>& keep) {
    // Iterative to stay clear of deep recursion on long contours.
    std::vector<std::pair<std::size_t, std::size_t>> work{{first, last}};
    while (!work.empty()) {
        auto [i0, i1] = work.back();
        work.pop_back();
        double worst = -1;
        std::size_t at = i0;
        for (std::size_t i = i0 + 1; i < i1; ++i) {
            // i1 may be n, one past the last point, which stands for the first point and closes
            // the ring.
            const double d = SegmentDistance(c[i], c[i0], c[i1 % c.size()]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        // With no points between the ends worst stays -1, so a span ends here for any tolerance of
        // zero or more.
        if (worst > tolerance) {
            keep[at] = true;
            work.push_back({i0, at});
            work.push_back({at, i1});
        }
    }
}

}  // namespace

Contour Simplify(const Contour& contour, double tolerance) {
    const std::size_t n = contour.size();
    if (n < 4) {
        return contour;
    }
    // Split the ring at its first point and the point farthest from it.
    std::size_t far = 0;
    // Starting below zero makes far at least 1 even when all points coincide, so both chains have
    // distinct end indexes.
    double best = -1;
    for (std::size_t i = 1; i < n; ++i) {
        const double dx = contour[i].x - contour[0].x, dy = contour[i].y - contour[0].y;
        if (dx * dx + dy * dy > best) {
            best = dx * dx + dy * dy;
            far = i;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    Reduce(contour, 0, far, tolerance, keep);
    Reduce(contour, far, n, tolerance, keep);
    Contour out;
    for (std::size_t i = 0; i < n; ++i) {
        if (keep[i]) {
            out.push_back(contour[i]);
        }
    }
    return out;
}

}  // namespace pictool
