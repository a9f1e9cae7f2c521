#pragma once
// A triangle mesh kept on the CPU: positions, vertex colours, two texture channels of 2 or 4
// components, and 32-bit indices. Each channel tracks its own dirty range, so changing part of
// one channel re-sends only the changed stretches of that channel, once per frame however often
// they changed.
// A channel is copied in, moved in (its buffer taken over), or shared with data that something
// else owns; the buffers a mesh owns can be taken back out to build the next mesh in.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/GpuContext.h"
#include "engine/render/MeshChannel.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // The storage of every channel, as moved in and taken back out.
    struct Buffers {
        std::vector<Vector3> positions;
        std::vector<Color> colors;
        std::vector<float> uv[2];
        std::vector<std::uint32_t> indices;
    };

    std::size_t vertexCount() const { return m_positions.size(); }

    void SetVertices(std::span<const Vector3> positions);
    void SetVertices(std::vector<Vector3>&& positions);
    void SetColors(std::span<const Color> colors);
    void SetColors(std::vector<Color>&& colors);
    // channel 0 or 1; every vertex gets `components` (2 or 4) floats.
    void SetUVs(int channel, int components, std::span<const float> values);
    void SetUVs(int channel, int components, std::vector<float>&& values);
    void SetUVs(int channel, std::span<const Vector2> values);
    void SetTriangles(std::span<const std::uint32_t> indices);
    void SetTriangles(std::vector<std::uint32_t>&& indices);
    // Draw from data `owner` keeps alive and unchanged while the mesh uses it, without a copy.
    void ShareVertices(std::span<const Vector3> positions, std::shared_ptr<const void> owner);
    void ShareUVs(int channel, std::span<const Vector2> values, std::shared_ptr<const void> owner);
    void ShareTriangles(std::span<const std::uint32_t> indices, std::shared_ptr<const void> owner);
    // Draws a texture channel straight from values its caller owns, writes and keeps alive
    // (unmoved) until the channel is replaced, released or unshared; the caller announces its
    // writes with UVsChanged. Editing the channel through the mesh copies it first.
    void ShareUVs(int channel, int components, std::span<const float> values);
    bool SharesUVs(int channel) const { return m_uv[Checked(channel)].values.shared(); }
    // The shared values of `count` vertices from `firstVertex` were rewritten by their owner.
    void UVsChanged(int channel, std::size_t firstVertex, std::size_t count);
    // Copies a shared texture channel into the mesh's own storage, for when what it shares goes.
    void OwnUVs(int channel);
    // Empties every channel.
    void Clear();
    // Empties every channel and hands over the buffers it owned (shared channels come back
    // empty), so the next mesh can be built in them without new memory.
    Buffers ReleaseBuffers();

    std::span<const Vector3> vertices() const { return m_positions.view(); }
    std::span<const Color> colors() const { return m_colors.view(); }
    std::span<const float> uvs(int channel) const { return m_uv[Checked(channel)].values.view(); }
    int uvComponents(int channel) const { return m_uv[Checked(channel)].components; }
    std::span<const std::uint32_t> triangles() const { return m_indices.view(); }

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
    // What of a channel changed: all of it, or up to kMaxRanges separate stretches of vertices
    // (sorted, neither overlapping nor touching); one stretch too many merges the two closest.
    struct Dirty {
        static constexpr std::size_t kMaxRanges = 8;
        bool whole = false;
        std::size_t count = 0;
        std::array<std::pair<std::size_t, std::size_t>, kMaxRanges + 1> ranges{};  // [first, end)
        void MarkWhole() { whole = true; }
        void MarkRange(std::size_t from, std::size_t to);
        bool Any() const { return whole || count > 0; }
        void Reset() { *this = Dirty{}; }
    };
    struct UvChannel {
        int components = 2;
        MeshChannel<float> values;
    };
    static int Checked(int channel);
    static void CheckUvLength(int components, std::size_t length);
    static void CheckIndexLength(std::size_t length);
    void PositionsChanged(std::size_t oldCount);
    void Release();

    MeshChannel<Vector3> m_positions;
    MeshChannel<Color> m_colors;
    UvChannel m_uv[2];
    MeshChannel<std::uint32_t> m_indices;
    Dirty m_dirty[5];  // position, colour, uv0, uv1, indices

    mutable std::pair<Vector3, Vector3> m_bounds;
    mutable bool m_boundsValid = false;

    GpuContextPtr m_gpu;
    platform::GpuHandle m_handle = 0;
    std::uint64_t m_syncedFrame = ~std::uint64_t{0};
    std::uint64_t m_uploads = 0;
};

}  // namespace engine
