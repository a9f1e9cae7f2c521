#pragma once
// A triangle mesh kept on the CPU: positions, vertex colours, two texture channels of 2 or 4
// components, and 32-bit indices. Each channel tracks its own dirty range, so changing part of
// one channel re-sends only that part of that channel, once per frame however often it changed.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/GpuContext.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::size_t vertexCount() const { return m_positions.size(); }

    void SetVertices(std::span<const Vector3> positions);
    void SetColors(std::span<const Color> colors);
    // channel 0 or 1; every vertex gets `components` (2 or 4) floats.
    void SetUVs(int channel, int components, std::span<const float> values);
    void SetUVs(int channel, std::span<const Vector2> values);
    void SetTriangles(std::span<const std::uint32_t> indices);
    // Empties every channel.
    void Clear();

    const std::vector<Vector3>& vertices() const { return m_positions; }
    const std::vector<Color>& colors() const { return m_colors; }
    const std::vector<float>& uvs(int channel) const { return m_uv[Checked(channel)].values; }
    int uvComponents(int channel) const { return m_uv[Checked(channel)].components; }
    const std::vector<std::uint32_t>& triangles() const { return m_indices; }

    // Writable view of `count` vertices of a texture channel from `firstVertex`; marks just
    // that stretch dirty. The view is valid until the channel is next replaced.
    std::span<float> EditUVs(int channel, std::size_t firstVertex, std::size_t count);
    std::span<Color> EditColors(std::size_t firstVertex, std::size_t count);

    // Sends what changed since the last sync; a second call in the same frame sends nothing.
    // Returns the number of channel uploads made.
    int Sync(const GpuContextPtr& gpu);
    platform::GpuHandle handle() const { return m_handle; }
    // Channel uploads made so far (whole or partial), for tests and benchmarks.
    std::uint64_t uploadCount() const { return m_uploads; }

    // Axis-aligned bounds of the positions (min, max); zero for an empty mesh.
    const std::pair<Vector3, Vector3>& Bounds() const;

private:
    struct Dirty {
        bool whole = false;
        std::size_t first = 0;
        std::size_t end = 0;  // one past; first == end: clean
        void MarkWhole() { whole = true; }
        void MarkRange(std::size_t from, std::size_t to);
        bool Any() const { return whole || first != end; }
        void Reset() { *this = Dirty{}; }
    };
    struct UvChannel {
        int components = 2;
        std::vector<float> values;
    };
    static int Checked(int channel);
    void Release();

    std::vector<Vector3> m_positions;
    std::vector<Color> m_colors;
    UvChannel m_uv[2];
    std::vector<std::uint32_t> m_indices;
    Dirty m_dirty[5];  // position, colour, uv0, uv1, indices

    mutable std::pair<Vector3, Vector3> m_bounds;
    mutable bool m_boundsValid = false;

    GpuContextPtr m_gpu;
    platform::GpuHandle m_handle = 0;
    std::uint64_t m_syncedFrame = ~std::uint64_t{0};
    std::uint64_t m_uploads = 0;
};

}  // namespace engine
