/*
 * Files triangles into a uniform grid by bounding box and finds the nearest accepted one by
 * searching square rings of cells outward from a point. Reset fixes the bounds and cell size and
 * has to come before Add, which ignores its input while the grid has no columns. Each triangle is
 * stored once, and the cells hold its index, so one that spans several cells is listed in all of
 * them. Coordinates outside the bounds are clamped to the border cells, for adding and searching
 * alike.
 */
#include "game/coloring/scene/PieceIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The grid aims at kTrianglesPerCell triangles a cell, with kMinSide to kMaxSide cells a side
// so the empty grid stays small; an extent under kMinExtent counts as kMinExtent.
constexpr double kTrianglesPerCell = 4.0;
constexpr int kMinSide = 8;
constexpr int kMaxSide = 256;
constexpr float kMinExtent = 1e-3f;

// Positive when b lies counterclockwise from a, negative when clockwise, zero when they are
// parallel.
float Cross(engine::Vector2 a, engine::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Nearest point of segment ab to p.
engine::Vector2 OnSegment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // A segment of zero length keeps t at 0 and yields a, which avoids dividing by zero.
    const float t = len2 > 0 ? engine::math::Clamp01(engine::Vector2::Dot(p - a, ab) / len2) : 0;
    return a + ab * t;
}

// Nearest point of triangle abc to p (p itself when inside).
engine::Vector2 OnTriangle(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b,
                           engine::Vector2 c) {
    const float d1 = Cross(b - a, p - a);
    const float d2 = Cross(c - b, p - b);
    const float d3 = Cross(a - c, p - c);
    const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    // Mixed signs mean p is outside. Testing for a mix rather than for one sign makes either
    // winding work, and a point on an edge, with a zero cross product, counts as inside.
    if (!(hasNeg && hasPos)) {
        return p;
    }
    engine::Vector2 best = OnSegment(p, a, b);
    float bestD = (best - p).SqrMagnitude();
    for (const engine::Vector2 q : {OnSegment(p, b, c), OnSegment(p, c, a)}) {
        const float d = (q - p).SqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

}  // namespace

void PieceIndex::Reset(engine::Vector2 min, engine::Vector2 max, std::size_t expectedTriangles) {
    Clear();
    // 40000 expected triangles give sqrt(10000) = 100 cells a side; 100 would give 5, raised to 8,
    // and a million would give 500, lowered to 256.
    const int side = std::clamp(
        static_cast<int>(std::sqrt(static_cast<double>(expectedTriangles) / kTrianglesPerCell)),
        kMinSide, kMaxSide);
    // The lower bound keeps the cell size above zero for the divisions in CellX and CellY, even
    // for a flat or empty range.
    const engine::Vector2 size{std::max(max.x - min.x, kMinExtent),
                               std::max(max.y - min.y, kMinExtent)};
    m_min = min;
    m_nx = side;
    m_ny = side;
    m_cell = {size.x / static_cast<float>(m_nx), size.y / static_cast<float>(m_ny)};
    // The cells are made by the first Add: the scene build that resets the grid does not wait
    // for (or fault in) tens of thousands of empty lists.
}

// Setting the column count to zero makes Add do nothing until the next Reset, and the empty cell
// list makes Nearest return no hit.
void PieceIndex::Clear() {
    m_triangles.clear();
    m_triangles.shrink_to_fit();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_nx = m_ny = 0;
}

// With a minimum of 0, cells 10 wide and 8 columns, 25 falls in column 2, -3 in 0 and 95 in 7.
// Needs at least one column, since std::clamp requires an ordered range.
int PieceIndex::CellX(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - m_min.x) / m_cell.x)), 0, m_nx - 1);
}

int PieceIndex::CellY(float y) const {
    return std::clamp(static_cast<int>(std::floor((y - m_min.y) / m_cell.y)), 0, m_ny - 1);
}

void PieceIndex::Add(int no, const SvgHeadInfo& layer, int indexBegin, int indexCount) {
    if (m_nx == 0 || indexBegin < 0 || indexCount < 0) {
        return;
    }
    if (m_cells.empty()) {
        m_cells.resize(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny));
    }
    const auto& idx = layer.indicesInt;
    const auto& v = layer.verticesV3;
    // A range running past the index list is cut short, and one or two leftover indices at the end
    // form no triangle.
    const std::size_t end = std::min(
        idx.size(), static_cast<std::size_t>(indexBegin) + static_cast<std::size_t>(indexCount));
    for (std::size_t i = static_cast<std::size_t>(indexBegin); i + 3 <= end; i += 3) {
        const int i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
        const auto n = static_cast<int>(v.size());
        // A bad vertex index drops only its own triangle; the rest of the block is still added.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) {
            continue;
        }
        const Triangle t{v[static_cast<std::size_t>(i0)].XY(), v[static_cast<std::size_t>(i1)].XY(),
                         v[static_cast<std::size_t>(i2)].XY(), no};
        const auto id = static_cast<std::uint32_t>(m_triangles.size());
        m_triangles.push_back(t);
        // The bounding box may cover cells the triangle never touches. That costs an extra test
        // but cannot change the answer, because Nearest measures the real distance.
        const int x0 = CellX(std::min({t.a.x, t.b.x, t.c.x}));
        const int x1 = CellX(std::max({t.a.x, t.b.x, t.c.x}));
        const int y0 = CellY(std::min({t.a.y, t.b.y, t.c.y}));
        const int y1 = CellY(std::max({t.a.y, t.b.y, t.c.y}));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                m_cells[static_cast<std::size_t>(y * m_nx + x)].push_back(id);
            }
        }
    }
}

// best2 starts at the squared radius and shrinks with each hit, so later candidates have to beat
// it and the ring loop can stop early.
PieceIndex::Hit PieceIndex::Nearest(engine::Vector2 p, float radius, const Filter& accept) const {
    Hit hit;
    if (m_cells.empty() || !(radius >= 0)) {
        return hit;
    }
    float best2 = radius * radius;
    const int cx = CellX(p.x);
    const int cy = CellY(p.y);
    const float cellMin = std::min(m_cell.x, m_cell.y);
    // Radius 25 with a smallest cell side of 10 gives ceil(2.5) + 1 = 4 rings at most; the extra
    // one allows for p lying anywhere inside its cell.
    const int maxRing = static_cast<int>(std::ceil(radius / cellMin)) + 1;
    for (int ring = 0; ring <= maxRing; ++ring) {
        // Every cell of this ring is at least (ring - 1) cells away from p.
        const float nearest = static_cast<float>(ring - 1) * cellMin;
        // With 10-unit cells, ring 3 is at least 20 away, so a best squared distance below 400
        // ends the search.
        if (ring > 1 && nearest * nearest > best2) {
            break;
        }
        for (int y = cy - ring; y <= cy + ring; ++y) {
            if (y < 0 || y >= m_ny) {
                continue;
            }
            const bool edgeRow = y == cy - ring || y == cy + ring;
            // The top and bottom rows of a ring are walked in full; the rows between jump by 2 *
            // ring to touch just the two side columns, as inner cells were seen in earlier rings.
            for (int x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * ring) {
                if (x >= 0 && x < m_nx) {
                    for (const std::uint32_t id : m_cells[static_cast<std::size_t>(y * m_nx + x)]) {
                        const Triangle& t = m_triangles[id];
                        const engine::Vector2 q = OnTriangle(p, t.a, t.b, t.c);
                        const float d2 = (q - p).SqrMagnitude();
                        // The first hit may lie exactly at the radius, so radius 0 still finds a
                        // triangle containing p. After that a tie keeps the earlier hit.
                        const bool closer = d2 < best2 || (hit.no < 0 && d2 <= best2);
                        // The filter runs only for a closer triangle of a block other than the
                        // current hit, which has already passed it. An empty filter accepts every
                        // block.
                        if (closer && (t.no == hit.no || !accept || accept(t.no))) {
                            best2 = d2;
                            hit.no = t.no;
                            hit.point = q;
                        }
                    }
                }
                if (ring == 0) {
                    break;
                }
            }
        }
    }
    if (hit.no >= 0) {
        hit.distance = std::sqrt(best2);
    }
    return hit;
}

// Counts reserved capacity rather than used size, so slack in the vectors is included.
std::size_t PieceIndex::MemoryBytes() const {
    std::size_t bytes = m_triangles.capacity() * sizeof(Triangle) +
                        m_cells.capacity() * sizeof(std::vector<std::uint32_t>);
    for (const auto& cell : m_cells) {
        bytes += cell.capacity() * sizeof(std::uint32_t);
    }
    return bytes;
}
