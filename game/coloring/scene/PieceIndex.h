#pragma once
// A uniform grid over the triangles of the pieces, in the layers' shared frame (picture units),
// answering "the nearest block within a radius of a point" without visiting every triangle.

#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "game/coloring/SvgHead.h"

class PieceIndex {
public:
    struct Hit {
        int no = -1;            // block number, -1 when nothing was near enough
        engine::Vector2 point;  // nearest point of that block's triangles
        float distance = 0.0f;
    };
    // Whether a block may answer (its piece exists and belongs to the queried class).
    using Filter = engine::Delegate<bool(int no)>;

    // An empty grid over [min, max] with about `expectedTriangles` to come.
    void Reset(engine::Vector2 min, engine::Vector2 max, std::size_t expectedTriangles);
    void Clear();

    // Adds the triangles of one block: `indexCount` indices of `layer` from `indexBegin`.
    void Add(int no, const SvgHeadInfo& layer, int indexBegin, int indexCount);

    // The accepted block nearest to p within radius (0 when p is inside one of its triangles).
    Hit Nearest(engine::Vector2 p, float radius, const Filter& accept) const;

    std::size_t triangleCount() const { return m_triangles.size(); }
    std::size_t MemoryBytes() const;

private:
    struct Triangle {
        engine::Vector2 a, b, c;
        int no;
    };
    int CellX(float x) const;
    int CellY(float y) const;

    engine::Vector2 m_min;
    engine::Vector2 m_cell{1, 1};
    int m_nx = 0;
    int m_ny = 0;
    std::vector<Triangle> m_triangles;
    std::vector<std::vector<std::uint32_t>> m_cells;  // triangle indices per cell, row major
};
