#pragma once
// The triangles a graphic hands the canvas: positions in the graphic's rect space, texture
// coordinates and colours; and rect clipping (masks) that cuts triangles at the clip edges,
// interpolating texture coordinates and colours.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"

namespace engine::ui {

struct UIVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

struct UIGeometry {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    // Corners counter-clockwise from the lower left; uv the same way.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color);
    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
    void Transform(const Matrix4x4& m);
};

// Keeps only the parts of the triangles inside the rect (in the geometry's xy space).
UIGeometry ClipToRect(const UIGeometry& in, const Rect& clip);

// Intersection of two rects; an empty result has zero width or height.
Rect Intersect(const Rect& a, const Rect& b);
inline bool Contains(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace engine::ui
