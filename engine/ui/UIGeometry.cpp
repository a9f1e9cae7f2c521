/*
 * Builds indexed triangles and cuts them to a rectangle. ClipToRect handles each triangle by
 * itself: it drops those outside, copies those inside, and passes the rest through ClipAgainst
 * once per side before splitting the remaining polygon into triangles again. Its result is a new
 * geometry in which triangles share no vertices, even where the input did.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>

namespace engine::ui {

void UIGeometry::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
    // Flat or inverted quads add nothing, so callers may pass computed corners unchecked.
    if (max.x <= min.x || max.y <= min.y) {
        return;
    }
    // Taken before the vertices are added, so indices stay right when geometry accumulates: with 8
    // vertices present, the quad uses 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{min.x, min.y, 0}, {uvMin.x, uvMin.y}, color});
    vertices.push_back({{min.x, max.y, 0}, {uvMin.x, uvMax.y}, color});
    vertices.push_back({{max.x, max.y, 0}, {uvMax.x, uvMax.y}, color});
    vertices.push_back({{max.x, min.y, 0}, {uvMax.x, uvMin.y}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UIGeometry::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void UIGeometry::Transform(const Matrix4x4& m) {
    for (UIVertex& v : vertices) {
        v.position = m.MultiplyPoint3x4(v.position);
    }
}

namespace {

// Position, texture coordinates and colour use the same t, so the picture does not shift at a cut.
UIVertex Mix(const UIVertex& a, const UIVertex& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t),
            Vector2::Lerp(a.uv, b.uv, t),
            {math::Lerp(a.color.r, b.color.r, t), math::Lerp(a.color.g, b.color.g, t),
             math::Lerp(a.color.b, b.color.b, t), math::Lerp(a.color.a, b.color.a, t)}};
}

// One Sutherland-Hodgman step against the half plane sign * (coord - edge) >= 0.
void ClipAgainst(std::vector<UIVertex>& poly, int axis, float edge, float sign) {
    std::vector<UIVertex> out;
    out.reserve(poly.size() + 2);
    // A sign of 1 keeps coordinates at or above the edge and -1 those at or below it; points on
    // the edge count as inside.
    auto inside = [&](const UIVertex& v) {
        const float c = axis == 0 ? v.position.x : v.position.y;
        return sign * (c - edge) >= 0.0f;
    };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const UIVertex& cur = poly[i];
        const UIVertex& next = poly[(i + 1) % poly.size()];
        const bool curIn = inside(cur);
        const bool nextIn = inside(next);
        if (curIn) {
            out.push_back(cur);
        }
        if (curIn != nextIn) {
            const float c0 = axis == 0 ? cur.position.x : cur.position.y;
            const float c1 = axis == 0 ? next.position.x : next.position.y;
            // Exactly one end is inside here, so c0 and c1 differ and the division is valid. From
            // x = -2 to 6 with the edge at 0, t is 0.25.
            out.push_back(Mix(cur, next, (edge - c0) / (c1 - c0)));
        }
    }
    poly.swap(out);
}

}  // namespace

UIGeometry ClipToRect(const UIGeometry& in, const Rect& clip) {
    UIGeometry out;
    const float x0 = clip.x;
    const float x1 = clip.x + clip.width;
    const float y0 = clip.y;
    const float y1 = clip.y + clip.height;
    std::vector<UIVertex> poly;
    for (std::size_t i = 0; i + 2 < in.indices.size(); i += 3) {
        const UIVertex& a = in.vertices[in.indices[i]];
        const UIVertex& b = in.vertices[in.indices[i + 1]];
        const UIVertex& c = in.vertices[in.indices[i + 2]];
        const float minX = std::min({a.position.x, b.position.x, c.position.x});
        const float maxX = std::max({a.position.x, b.position.x, c.position.x});
        const float minY = std::min({a.position.y, b.position.y, c.position.y});
        const float maxY = std::max({a.position.y, b.position.y, c.position.y});
        if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) {
            continue;
        }
        if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) {
            out.AddTriangle(a, b, c);
            continue;
        }
        poly.assign({a, b, c});
        ClipAgainst(poly, 0, x0, 1.0f);
        ClipAgainst(poly, 0, x1, -1.0f);
        ClipAgainst(poly, 1, y0, 1.0f);
        ClipAgainst(poly, 1, y1, -1.0f);
        // A convex polygon can be fanned from its first vertex; fewer than three vertices yield
        // nothing. Clipping (0,0), (4,0), (0,4) to 0..3 on both axes leaves (0,0), (3,0), (3,1),
        // (1,3), (0,3), which makes three triangles.
        for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
            out.AddTriangle(poly[0], poly[k], poly[k + 1]);
        }
    }
    return out;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Disjoint rects would give a negative extent: 0..10 and 20..30 on x give 10 - 20, which
    // becomes width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine::ui
