/*
 * Finds the inside point farthest from a region's edges by branch and bound over square cells. The
 * queue hands out the cell with the highest possible distance first. Its centre may become the new
 * best, and the cell is split in four only while it could still beat that best by more than the
 * precision. SignedDistance scores every centre, counting the edges of holes like those of the
 * outer ring.
 */
#include "tools/pictool/Polylabel.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace pictool {
namespace {

// Projects p onto the segment and clamps to its ends: for p (5,3) and the segment (0,0) to (4,0),
// t is 1.25, so b is nearest and the result is 1 + 9 = 10. A zero-length edge is measured as a
// point.
double SegmentDistanceSquared(Point p, Point a, Point b) {
    double x = a.x, y = a.y, dx = b.x - x, dy = b.y - y;
    if (dx != 0 || dy != 0) {
        const double t = ((p.x - x) * dx + (p.y - y) * dy) / (dx * dx + dy * dy);
        if (t > 1) {
            x = b.x;
            y = b.y;
        } else if (t > 0) {
            x += dx * t;
            y += dy * t;
        }
    }
    dx = p.x - x;
    dy = p.y - y;
    return dx * dx + dy * dy;
}

// Distance to the nearest edge, negative outside.
double SignedDistance(const Region& r, Point p) {
    bool inside = false;
    double best = 1e300;
    auto ring = [&](const Contour& c) {
        for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
            const Point& a = c[i];
            const Point& b = c[j];
            // Even-odd over all rings, so a point in a hole toggles twice and ends up outside.
            // Horizontal edges fail the first comparison and never reach the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
            best = std::min(best, SegmentDistanceSquared(p, a, b));
        }
    };
    ring(r.outer);
    for (const Contour& h : r.holes)
        ring(h);
    return (inside ? 1 : -1) * std::sqrt(best);
}

// max bounds the distance anywhere in the square, since no point of it lies more than half a
// diagonal, h·√2, from the centre. The queue orders by it.
struct Cell {
    Point c;
    double h, d, max;
    Cell(Point centre, double half, const Region& r)
        : c(centre), h(half), d(SignedDistance(r, centre)), max(d + half * std::sqrt(2.0)) {}
    bool operator<(const Cell& o) const { return max < o.max; }
};

}  // namespace

Pole PoleOfInaccessibility(const Region& region, double precision) {
    const Box box = BoundsOf({region.outer});
    const double w = box.maxX - box.minX, h = box.maxY - box.minY;
    if (std::min(w, h) <= 0)
        return {{box.minX, box.minY}, 0};
    // Square cells of the short side, but no more than kMaxStartCells along the long one: a
    // hair-thin sliver would otherwise start from millions of cells. A wider cell still bounds
    // what lies in it.
    constexpr double kMaxStartCells = 256;
    const double size = std::max(std::min(w, h), std::max(w, h) / kMaxStartCells);
    std::priority_queue<Cell> queue;
    const double half = size / 2;
    for (double x = box.minX; x < box.maxX; x += size) {
        for (double y = box.minY; y < box.maxY; y += size) {
            queue.push(Cell({x + half, y + half}, half, region));
        }
    }
    // Start from the centroid of the outer ring, or the box centre.
    double cx = 0, cy = 0, area = 0;
    // Shoelace sums; the sign of the ring's winding cancels out in cx / area.
    for (std::size_t i = 0, j = region.outer.size() - 1; i < region.outer.size(); j = i++) {
        const Point& a = region.outer[i];
        const Point& b = region.outer[j];
        const double f = a.x * b.y - b.x * a.y;
        cx += (a.x + b.x) * f;
        cy += (a.y + b.y) * f;
        area += f * 3;
    }
    Cell best(area != 0 ? Point{cx / area, cy / area} : Point{box.minX + w / 2, box.minY + h / 2},
              0, region);
    const Cell boxCell({box.minX + w / 2, box.minY + h / 2}, 0, region);
    if (boxCell.d > best.d)
        best = boxCell;
    int budget = 20000;  // bounded work on pathological shapes
    while (!queue.empty() && budget-- > 0) {
        const Cell cell = queue.top();
        queue.pop();
        if (cell.d > best.d)
            best = cell;
        // best.d only grows, so a cell dropped here could not matter later.
        if (cell.max - best.d <= precision)
            continue;
        const double q = cell.h / 2;
        queue.push(Cell({cell.c.x - q, cell.c.y - q}, q, region));
        queue.push(Cell({cell.c.x + q, cell.c.y - q}, q, region));
        queue.push(Cell({cell.c.x - q, cell.c.y + q}, q, region));
        queue.push(Cell({cell.c.x + q, cell.c.y + q}, q, region));
    }
    // Every centre tried may lie outside, hence the floor at zero.
    return {best.c, std::max(0.0, best.d)};
}

}  // namespace pictool
