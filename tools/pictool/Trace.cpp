#include "tools/pictool/Trace.h"

#include <cstdint>

namespace pictool {
namespace {

// Directions along pixel edges, y downward: east, south, west, north. Edges run with their
// area on the right, so outer borders come out with positive signed area and holes negative.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

class EdgeGrid {
public:
    explicit EdgeGrid(const LabelMap& map)
        : m_map(map), m_w(map.width + 1), m_bits(static_cast<std::size_t>(m_w) * (map.height + 1)) {
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) {
                const int l = Label(x, y);
                if (l < 0)
                    continue;
                if (Label(x, y - 1) != l)
                    Set(x, y, 0);
                if (Label(x + 1, y) != l)
                    Set(x + 1, y, 1);
                if (Label(x, y + 1) != l)
                    Set(x + 1, y + 1, 2);
                if (Label(x - 1, y) != l)
                    Set(x, y + 1, 3);
            }
        }
    }

    int Label(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_map.width || y >= m_map.height)
            return -1;
        return m_map.labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_map.width) +
                            static_cast<std::size_t>(x)];
    }
    // The label of the area an edge from vertex (x, y) in direction d borders on its right.
    int Owner(int x, int y, int d) const {
        switch (d) {
            case 0:
                return Label(x, y);
            case 1:
                return Label(x - 1, y);
            case 2:
                return Label(x - 1, y - 1);
            default:
                return Label(x, y - 1);
        }
    }
    // Low four bits: the edges a vertex starts; high four: those already followed.
    bool Exists(int x, int y, int d) const { return (Bits(x, y) & (1u << d)) != 0; }
    bool Open(int x, int y, int d) const { return (Bits(x, y) & (0x11u << d)) == (1u << d); }
    void Take(int x, int y, int d) { Bits(x, y) |= static_cast<std::uint8_t>(0x10u << d); }
    int VertexWidth() const { return m_w; }

private:
    std::uint8_t& Bits(int x, int y) {
        return m_bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_w) +
                      static_cast<std::size_t>(x)];
    }
    std::uint8_t Bits(int x, int y) const {
        return m_bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_w) +
                      static_cast<std::size_t>(x)];
    }
    void Set(int x, int y, int d) { Bits(x, y) |= static_cast<std::uint8_t>(1u << d); }

    const LabelMap& m_map;
    int m_w;
    std::vector<std::uint8_t> m_bits;
};

// Follows one border from an open edge, keeping only the corners.
Contour Follow(EdgeGrid& grid, int x, int y, int d, int label, double scale) {
    Contour corners;
    int previous = -1;
    for (;;) {
        grid.Take(x, y, d);
        if (d != previous)
            corners.push_back({x * scale, y * scale});
        previous = d;
        x += kDx[d];
        y += kDy[d];
        // Turning right first hugs the area, so two of its pixels meeting at a corner only
        // are not joined there. The choice ignores what is followed already: reaching a
        // followed edge closes the loop.
        const int order[3] = {(d + 1) % 4, d, (d + 3) % 4};
        int next = -1;
        for (const int c : order) {
            if (grid.Exists(x, y, c) && grid.Owner(x, y, c) == label) {
                next = c;
                break;
            }
        }
        if (next < 0 || !grid.Open(x, y, next)) {
            if (next == previous && corners.size() > 1)
                corners.erase(corners.begin());  // the start lies inside a straight run
            return corners;
        }
        d = next;
    }
}

}  // namespace

std::vector<std::vector<Region>> TraceLabels(const LabelMap& map, const TraceOptions& options) {
    EdgeGrid grid(map);
    std::vector<std::vector<Contour>> loops(static_cast<std::size_t>(map.count));
    for (int y = 0; y <= map.height; ++y) {
        for (int x = 0; x <= map.width; ++x) {
            for (int d = 0; d < 4; ++d) {
                if (!grid.Open(x, y, d))
                    continue;
                const int label = grid.Owner(x, y, d);
                Contour c = Follow(grid, x, y, d, label, options.scale);
                if (c.size() >= 3)
                    loops[static_cast<std::size_t>(label)].push_back(std::move(c));
            }
        }
    }
    const double tolerance = options.tolerance * options.scale;
    std::vector<std::vector<Region>> out(loops.size());
    for (std::size_t l = 0; l < loops.size(); ++l) {
        std::vector<Contour> kept;
        for (Contour& c : loops[l]) {
            Contour s = Simplify(c, tolerance);
            const bool outer = SignedArea(c) > 0;
            if (s.size() >= 3 && (SignedArea(s) > 0) == outer) {
                kept.push_back(std::move(s));
            } else if (outer) {
                kept.push_back(std::move(c));  // a small outer stays as traced
            }
            // A hole that collapses is smaller than the tolerance and is filled.
        }
        out[l] = SplitRegions(std::move(kept));
    }
    return out;
}

}  // namespace pictool
