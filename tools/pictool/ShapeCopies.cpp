#include "tools/pictool/ShapeCopies.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace pictool {
namespace {

// FNV-1a over the bits of what is painted; equal shapes hash equal, as copies carry the very
// same numbers.
class Hasher {
public:
    void Add(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            m_h = (m_h ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001b3ULL;
        }
    }
    std::uint64_t Value() const { return m_h; }

private:
    std::uint64_t m_h = 0xcbf29ce484222325ULL;
};

// What a shape paints: the fill only when it fills, the stroke only when it strokes.
std::uint64_t HashOf(const Shape& s) {
    Hasher h;
    h.Add(static_cast<std::uint64_t>(s.filled) | static_cast<std::uint64_t>(s.stroked) << 1 |
          static_cast<std::uint64_t>(s.evenOdd) << 2);
    if (s.filled) {
        for (double v : {s.fill.r, s.fill.g, s.fill.b})
            h.Add(v);
    }
    if (s.stroked) {
        for (double v : {s.stroke.r, s.stroke.g, s.stroke.b, s.strokeWidth})
            h.Add(v);
    }
    for (const Subpath& p : s.subpaths) {
        h.Add(static_cast<std::uint64_t>(p.points.size()) << 1 |
              static_cast<std::uint64_t>(p.closed));
        for (const Point& q : p.points) {
            h.Add(q.x);
            h.Add(q.y);
        }
    }
    return h.Value();
}

bool SamePoints(const Contour& a, const Contour& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    }
    return true;
}

bool SamePaint(const Shape& a, const Shape& b) {
    if (a.filled != b.filled || a.stroked != b.stroked || a.evenOdd != b.evenOdd)
        return false;
    if (a.filled && !(a.fill == b.fill))
        return false;
    if (a.stroked && (!(a.stroke == b.stroke) || a.strokeWidth != b.strokeWidth))
        return false;
    if (a.subpaths.size() != b.subpaths.size())
        return false;
    for (std::size_t i = 0; i < a.subpaths.size(); ++i) {
        if (a.subpaths[i].closed != b.subpaths[i].closed ||
            !SamePoints(a.subpaths[i].points, b.subpaths[i].points))
            return false;
    }
    return true;
}

}  // namespace

int DropHiddenCopies(std::vector<Shape>& shapes) {
    std::unordered_multimap<std::uint64_t, std::size_t> above;  // hash -> kept shape
    std::vector<bool> drop(shapes.size(), false);
    int dropped = 0;
    for (std::size_t i = shapes.size(); i-- > 0;) {
        const std::uint64_t hash = HashOf(shapes[i]);
        const auto [from, to] = above.equal_range(hash);
        bool repeated = false;
        for (auto it = from; it != to && !repeated; ++it)
            repeated = SamePaint(shapes[i], shapes[it->second]);
        if (repeated) {
            drop[i] = true;
            ++dropped;
        } else {
            above.emplace(hash, i);
        }
    }
    if (dropped == 0)
        return 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (!drop[i])
            shapes[kept++] = std::move(shapes[i]);
    }
    shapes.resize(kept);
    return dropped;
}

}  // namespace pictool
