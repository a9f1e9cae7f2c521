/*
 * Runs contours through a GLU tessellator whose callbacks collect the result in a TessState.
 * Boundary and Triangulate share that machinery and differ in one flag, which makes the callbacks
 * gather either outlines or triangle indices. SplitRegions sits between them: it sorts outlines
 * into outers with their holes, the form Triangulate takes. The state has to outlive the polygon
 * being tessellated, because GLU keeps pointers to its vertices until gluTessEndPolygon.
 */
#include "tools/pictool/Tessellator.h"

#include <GL/glu.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>

namespace pictool {
namespace {

// GLU gets xyz as the coordinates and the address of the whole struct as vertex data, which
// OnVertex receives back. The index is the vertex's position in TessState::vertices.
struct TessVertex {
    GLdouble xyz[3];
    std::uint32_t index;
};

struct TessState {
    std::deque<TessVertex> vertices;  // stable addresses for GLU
    // Boundary mode.
    std::vector<Contour> contours;
    // Triangle mode.
    std::vector<std::uint32_t> indices;
    bool boundary = false;
    // Zero means no error; a later error overwrites an earlier one.
    GLenum error = 0;

    // The index is taken before the push, so the first vertex gets 0.
    TessVertex* Add(double x, double y) {
        vertices.push_back({{x, y, 0}, static_cast<std::uint32_t>(vertices.size())});
        return &vertices.back();
    }
};

// In boundary mode each begin starts one closed outline. Triangles need no grouping, as their
// indices simply follow one another in threes.
void GLAPIENTRY OnBegin(GLenum, void* data) {
    auto* s = static_cast<TessState*>(data);
    if (s->boundary)
        s->contours.emplace_back();
}

void GLAPIENTRY OnVertex(void* vertex, void* data) {
    auto* s = static_cast<TessState*>(data);
    auto* v = static_cast<TessVertex*>(vertex);
    if (s->boundary) {
        s->contours.back().push_back({v->xyz[0], v->xyz[1]});
    } else {
        s->indices.push_back(v->index);
    }
}

void GLAPIENTRY OnEnd(void*) {}

void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}  // its presence makes GLU emit plain triangles

// GLU calls this where edges cross or vertices merge and needs a vertex that was not in the input.
// Adding it to the same deque gives it an index like the others.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    *out = static_cast<TessState*>(data)->Add(coords[0], coords[1]);
}

// Only records the error, so no exception has to unwind through GLU's C code; the callers throw
// once gluTessEndPolygon has returned.
void GLAPIENTRY OnError(GLenum error, void* data) {
    static_cast<TessState*>(data)->error = error;
}

struct TessFree {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

template <typename F>
_GLUfuncptr Callback(F* f) {
    return reinterpret_cast<_GLUfuncptr>(f);
}

std::unique_ptr<GLUtesselator, TessFree> NewTess(TessState& state, Winding rule, bool boundary) {
    std::unique_ptr<GLUtesselator, TessFree> tess(gluNewTess());
    if (!tess)
        throw std::runtime_error("cannot create a GLU tessellator");
    state.boundary = boundary;
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, Callback(&OnBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, Callback(&OnVertex));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, Callback(&OnEnd));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, Callback(&OnCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, Callback(&OnError));
    if (!boundary)
        gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, Callback(&OnEdgeFlag));
    const GLdouble glRule = rule == Winding::Odd        ? GLU_TESS_WINDING_ODD
                            : rule == Winding::NonZero  ? GLU_TESS_WINDING_NONZERO
                            : rule == Winding::Positive ? GLU_TESS_WINDING_POSITIVE
                                                        : GLU_TESS_WINDING_ABS_GEQ_TWO;
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, glRule);
    gluTessProperty(tess.get(), GLU_TESS_BOUNDARY_ONLY, boundary ? GL_TRUE : GL_FALSE);
    // A fixed normal keeps GLU from deriving one from the points, which could flip the winding
    // signs that the Positive rule depends on.
    gluTessNormal(tess.get(), 0, 0, 1);
    return tess;
}

// Contours with fewer than three points enclose nothing and are skipped. Reversing the order
// negates a contour's winding: under Positive, an area wound +1 and covered by a reversed contour
// at -1 sums to 0 and is cut away.
void Feed(GLUtesselator* tess, TessState& state, const Contour& c, bool reversed) {
    if (c.size() < 3)
        return;
    gluTessBeginContour(tess);
    for (std::size_t k = 0; k < c.size(); ++k) {
        const Point& p = c[reversed ? c.size() - 1 - k : k];
        TessVertex* v = state.Add(p.x, p.y);
        gluTessVertex(tess, v->xyz, v);
    }
    gluTessEndContour(tess);
}

}  // namespace

std::vector<Contour> Boundary(const std::vector<ContourSet>& inputs, Winding rule) {
    TessState state;
    auto tess = NewTess(state, rule, true);
    gluTessBeginPolygon(tess.get(), &state);
    for (const ContourSet& set : inputs) {
        for (const Contour& c : *set.contours)
            Feed(tess.get(), state, c, set.reversed);
    }
    gluTessEndPolygon(tess.get());
    if (state.error) {
        throw std::runtime_error(std::string("tessellation failed: ") +
                                 reinterpret_cast<const char*>(gluErrorString(state.error)));
    }
    std::vector<Contour> out;
    for (Contour& c : state.contours) {
        if (c.size() >= 3)
            out.push_back(std::move(c));
    }
    return out;
}

double Region::Area() const {
    // Absolute values make the result independent of contour direction: an outer of 100 with a
    // hole of 20 gives 80 either way.
    double a = std::fabs(SignedArea(outer));
    for (const Contour& h : holes)
        a -= std::fabs(SignedArea(h));
    return a;
}

// Works in two passes, so a hole may come before its outer in the input. Regions no longer grow in
// the second pass, which keeps the `best` pointers valid. A hole needs at least two points, since
// its first edge is read.
std::vector<Region> SplitRegions(std::vector<Contour> boundary) {
    std::vector<Region> regions;
    std::vector<Contour> holes;
    for (Contour& c : boundary) {
        if (SignedArea(c) > 0) {
            regions.push_back({std::move(c), {}});
        } else {
            holes.push_back(std::move(c));
        }
    }
    for (Contour& h : holes) {
        // A point just inside the hole's first edge decides which outer holds it.
        const Point a = h[0], b = h[1];
        const Point probe{(a.x + b.x) / 2, (a.y + b.y) / 2};
        Region* best = nullptr;
        double bestArea = 1e300;
        for (Region& r : regions) {
            const double area = std::fabs(SignedArea(r.outer));
            // The smallest match wins: with nested outers of area 100 and 16 both around the
            // probe, the hole goes to the one of 16.
            if (area < bestArea && InsideEvenOdd({r.outer}, probe)) {
                best = &r;
                bestArea = area;
            }
        }
        if (!best) {
            // On the edge: take the smallest outer whose box holds the hole.
            const Box hb = BoundsOf({h});
            for (Region& r : regions) {
                const Box rb = BoundsOf({r.outer});
                const double area = std::fabs(SignedArea(r.outer));
                if (area < bestArea && rb.minX <= hb.minX && rb.maxX >= hb.maxX &&
                    rb.minY <= hb.minY && rb.maxY >= hb.maxY) {
                    best = &r;
                    bestArea = area;
                }
            }
        }
        // A hole that neither search could place is dropped.
        if (best)
            best->holes.push_back(std::move(h));
    }
    return regions;
}

// Under the odd rule a point in a hole lies inside two contours, an even count, and stays empty.
// Hole direction therefore does not matter, and nothing is fed reversed.
Triangles Triangulate(const Region& region) {
    TessState state;
    auto tess = NewTess(state, Winding::Odd, false);
    gluTessBeginPolygon(tess.get(), &state);
    Feed(tess.get(), state, region.outer, false);
    for (const Contour& h : region.holes)
        Feed(tess.get(), state, h, false);
    gluTessEndPolygon(tess.get());
    if (state.error) {
        throw std::runtime_error(std::string("triangulation failed: ") +
                                 reinterpret_cast<const char*>(gluErrorString(state.error)));
    }
    // Keep only the vertices the triangles use, renumbered in first-use order.
    Triangles out;
    // -1 marks a vertex not yet used; the signed 64-bit type holds it beside every 32-bit index.
    // Indices 5, 2, 5 become 0, 1, 0, with old vertices 5 and 2 stored in that order.
    std::vector<std::int64_t> remap(state.vertices.size(), -1);
    out.indices.reserve(state.indices.size());
    for (std::uint32_t i : state.indices) {
        if (remap[i] < 0) {
            remap[i] = static_cast<std::int64_t>(out.vertices.size());
            out.vertices.push_back({state.vertices[i].xyz[0], state.vertices[i].xyz[1]});
        }
        out.indices.push_back(static_cast<std::uint32_t>(remap[i]));
    }
    return out;
}

}  // namespace pictool
