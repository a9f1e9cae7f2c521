/*
 * Finds shapes that a higher one repeats, by one walk from the top of the stack down, later shapes
 * being painted over earlier ones. A shape is hashed, compared in full with the kept shapes of
 * equal hash, and kept in turn if none matches. DropHiddenCopies compares everything painted and
 * closes the gaps in the list; FillsHiddenByCopies compares filled areas alone and leaves the list
 * as it is, so its flags share the shapes' indices.
 */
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
    // Feeds the value in by shifts, lowest byte first, so the result does not depend on the
    // machine's byte order; the product wraps at 64 bits.
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            m_h = (m_h ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001b3ULL;
        }
    }
    std::uint64_t Value() const { return m_h; }

private:
    std::uint64_t m_h = 0xcbf29ce484222325ULL;
};

// What a comparison looks at: everything painted, or only the area the fill covers.
enum class Compare { Paint, FillArea };

// May use only what Same compares for the same `what`: a field Same ignores would give equal
// shapes different hashes, and they would never be compared.
std::uint64_t HashOf(const Shape& s, Compare what) {
    Hasher h;
    const bool paint = what == Compare::Paint;
    // The flags share one number: a filled even-odd shape without a stroke adds 1 | 2 = 3 for
    // Paint, but only 1 for FillArea.
    h.Add(static_cast<std::uint64_t>(s.evenOdd) |
          (paint ? static_cast<std::uint64_t>(s.filled) << 1 | static_cast<std::uint64_t>(s.stroked)
                                                                   << 2
                 : 0));
    if (paint && s.filled) {
        for (double v : {s.fill.r, s.fill.g, s.fill.b})
            h.Add(v);
    }
    if (paint && s.stroked) {
        for (double v : {s.stroke.r, s.stroke.g, s.stroke.b, s.strokeWidth})
            h.Add(v);
    }
    for (const Subpath& p : s.subpaths) {
        // The count keeps the same points split into other subpaths apart. Whether a subpath is
        // closed matters to its stroke only, as a fill closes it anyway.
        h.Add(static_cast<std::uint64_t>(p.points.size()) << 1 |
              static_cast<std::uint64_t>(paint && p.closed));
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

// Exact equality, without tolerance. The colour of a fill or stroke that is not painted is
// ignored.
bool Same(const Shape& a, const Shape& b, Compare what) {
    const bool paint = what == Compare::Paint;
    if (a.evenOdd != b.evenOdd || a.subpaths.size() != b.subpaths.size())
        return false;
    if (paint && (a.filled != b.filled || a.stroked != b.stroked))
        return false;
    if (paint && a.filled && !(a.fill == b.fill))
        return false;
    if (paint && a.stroked && (!(a.stroke == b.stroke) || a.strokeWidth != b.strokeWidth))
        return false;
    for (std::size_t i = 0; i < a.subpaths.size(); ++i) {
        if ((paint && a.subpaths[i].closed != b.subpaths[i].closed) ||
            !SamePoints(a.subpaths[i].points, b.subpaths[i].points))
            return false;
    }
    return true;
}

// Marks, from the top down, every shape that `counts` and a kept shape above it repeats.
template <typename Counts>
std::vector<bool> RepeatedBelow(const std::vector<Shape>& shapes, Compare what, Counts counts) {
    std::unordered_multimap<std::uint64_t, std::size_t> above;  // hash -> unmarked shape
    std::vector<bool> marked(shapes.size(), false);
    for (std::size_t i = shapes.size(); i-- > 0;) {
        if (!counts(shapes[i]))
            continue;
        const std::uint64_t hash = HashOf(shapes[i], what);
        const auto [from, to] = above.equal_range(hash);
        for (auto it = from; it != to && !marked[i]; ++it)
            marked[i] = Same(shapes[i], shapes[it->second], what);
        // Only unmarked shapes are stored: of three copies at 0, 1 and 2, shape 2 stays and both
        // others match it.
        if (!marked[i])
            above.emplace(hash, i);
    }
    return marked;
}

}  // namespace

int DropHiddenCopies(std::vector<Shape>& shapes) {
    const std::vector<bool> drop =
        RepeatedBelow(shapes, Compare::Paint, [](const Shape&) { return true; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (drop[i])
            continue;
        if (kept != i)
            shapes[kept] = std::move(shapes[i]);  // never onto itself, which would empty it
        ++kept;
    }
    const int dropped = static_cast<int>(shapes.size() - kept);
    shapes.resize(kept);
    return dropped;
}

std::vector<bool> FillsHiddenByCopies(const std::vector<Shape>& shapes) {
    return RepeatedBelow(shapes, Compare::FillArea, [](const Shape& s) { return s.filled; });
}

}  // namespace pictool
