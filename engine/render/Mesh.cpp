/*
 * Keeps a mesh's channels on the CPU and brings a GPU copy up to date on demand. Setters replace a
 * channel and mark it whole, while edits and announced changes mark stretches of vertices; Sync
 * sends what is marked and clears the marks. Channels may be set in any order, because their
 * lengths and the index values are compared with the positions only in Sync. The GPU handle
 * belongs to the mesh and is tied to the context it was made with.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// Indexes m_dirty, so the order must match that array. The texture slots must stay adjacent, since
// channel n is found as kUv0 + n.
enum Slot { kPosition, kColor, kUv0, kUv1, kIndices };

std::span<const float> AsFloats(std::span<const Vector3> v) {
    // The cast below reads the vectors as a flat run of floats, which holds only if they have no
    // padding.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    return {reinterpret_cast<const float*>(v.data()), v.size() * 3};
}
std::span<const float> AsFloats(std::span<const Color> v) {
    static_assert(sizeof(Color) == 4 * sizeof(float));
    return {reinterpret_cast<const float*>(v.data()), v.size() * 4};
}
}  // namespace

Mesh::~Mesh() {
    Release();
}

void Mesh::Release() {
    // When the context has lost its renderer there is nothing to call, so the handle is just
    // forgotten. The CPU channels are untouched.
    if (m_gpu && m_gpu->renderer && m_handle != 0) {
        m_gpu->renderer->DestroyMesh(m_handle);
    }
    m_handle = 0;
    m_gpu.reset();
}

// Returns the channel it was given, so a caller can check and index in one expression.
int Mesh::Checked(int channel) {
    if (channel != 0 && channel != 1) {
        throw std::out_of_range("mesh texture channel " + std::to_string(channel) + " (0 or 1)");
    }
    return channel;
}

// Takes a half-open stretch of vertices, from up to but not including to; an empty one is ignored.
// It either joins stretches it meets or is inserted in sorted place.
void Mesh::Dirty::MarkRange(std::size_t from, std::size_t to) {
    if (from >= to) {
        return;
    }
    // Stretches wholly before the new one stay; those it overlaps or touches join it.
    std::size_t i = 0;
    // Strictly less, so a stretch that ends exactly at from counts as touching and is joined.
    while (i < count && ranges[i].second < from) {
        ++i;
    }
    std::size_t j = i;
    // The stretch widens as it absorbs others, and the next test uses the widened end. With 0-4,
    // 6-8 and 20-22 stored, marking 4-7 takes in the first two and becomes 0-8.
    while (j < count && ranges[j].first <= to) {
        from = std::min(from, ranges[j].first);
        to = std::max(to, ranges[j].second);
        ++j;
    }
    if (j > i) {
        ranges[i] = {from, to};
        std::move(ranges.begin() + static_cast<std::ptrdiff_t>(j),
                  ranges.begin() + static_cast<std::ptrdiff_t>(count),
                  ranges.begin() + static_cast<std::ptrdiff_t>(i + 1));
        // The joined stretches leave one behind: in the example j - i is 2, so the count falls
        // from 3 to 2.
        count -= j - i - 1;
        return;
    }
    // Nothing was met, so the later stretches move up one place, last first so that none is
    // overwritten. The array has one place more than kMaxRanges to allow this.
    std::move_backward(ranges.begin() + static_cast<std::ptrdiff_t>(i),
                       ranges.begin() + static_cast<std::ptrdiff_t>(count),
                       ranges.begin() + static_cast<std::ptrdiff_t>(count + 1));
    ranges[i] = {from, to};
    ++count;
    if (count <= kMaxRanges) {
        return;
    }
    std::size_t closest = 0;
    for (std::size_t k = 1; k + 1 < count; ++k) {
        // Compares the gaps between neighbours; on a tie the earlier pair is kept.
        if (ranges[k + 1].first - ranges[k].second <
            ranges[closest + 1].first - ranges[closest].second) {
            closest = k;
        }
    }
    // The gap is now re-sent although unchanged: joining 0-2 and 5-6 gives 0-6 and sends vertices
    // 2 to 4 as well.
    ranges[closest].second = ranges[closest + 1].second;
    std::move(ranges.begin() + static_cast<std::ptrdiff_t>(closest + 2),
              ranges.begin() + static_cast<std::ptrdiff_t>(count),
              ranges.begin() + static_cast<std::ptrdiff_t>(closest + 1));
    --count;
}

void Mesh::PositionsChanged(std::size_t oldCount) {
    m_boundsValid = false;
    m_dirty[kPosition].MarkWhole();
    // Sync compares lengths only for channels marked dirty, so a new vertex count must mark them
    // all. This also has the indices checked again against the new count.
    if (oldCount != m_positions.size()) {
        // Channels whose length no longer matches are re-sent (or dropped) whole.
        for (Dirty& dirty : m_dirty) {
            dirty.MarkWhole();
        }
    }
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
    // Read before the positions are replaced, since PositionsChanged needs both counts.
    const std::size_t oldCount = m_positions.size();
    m_positions.Assign(positions);
    PositionsChanged(oldCount);
}

void Mesh::SetVertices(std::vector<Vector3>&& positions) {
    const std::size_t oldCount = m_positions.size();
    m_positions.Adopt(std::move(positions));
    PositionsChanged(oldCount);
}

void Mesh::ShareVertices(std::span<const Vector3> positions, std::shared_ptr<const void> owner) {
    const std::size_t oldCount = m_positions.size();
    m_positions.Share(positions, std::move(owner));
    PositionsChanged(oldCount);
}

void Mesh::SetColors(std::span<const Color> colors) {
    m_colors.Assign(colors);
    m_dirty[kColor].MarkWhole();
}

void Mesh::SetColors(std::vector<Color>&& colors) {
    m_colors.Adopt(std::move(colors));
    m_dirty[kColor].MarkWhole();
}

void Mesh::CheckUvLength(int components, std::size_t length) {
    if (components != 2 && components != 4) {
        throw std::invalid_argument("texture channel needs 2 or 4 components");
    }
    // An empty channel passes. Whether the length fits the vertex count is left to Sync.
    if (length % static_cast<std::size_t>(components) != 0) {
        throw std::invalid_argument("texture channel length is not a multiple of its components");
    }
}

void Mesh::SetUVs(int channel, int components, std::span<const float> values) {
    UvChannel& uv = m_uv[Checked(channel)];
    CheckUvLength(components, values.size());
    uv.components = components;
    uv.values.Assign(values);
    m_dirty[kUv0 + channel].MarkWhole();
}

void Mesh::SetUVs(int channel, int components, std::vector<float>&& values) {
    UvChannel& uv = m_uv[Checked(channel)];
    // Checked before anything changes, so a bad length leaves both the channel and the caller's
    // vector as they were.
    CheckUvLength(components, values.size());
    uv.components = components;
    uv.values.Adopt(std::move(values));
    m_dirty[kUv0 + channel].MarkWhole();
}

void Mesh::SetUVs(int channel, std::span<const Vector2> values) {
    static_assert(sizeof(Vector2) == 2 * sizeof(float));
    SetUVs(
        channel, 2,
        std::span<const float>(reinterpret_cast<const float*>(values.data()), values.size() * 2));
}

void Mesh::ShareUVs(int channel, std::span<const Vector2> values,
                    std::shared_ptr<const void> owner) {
    UvChannel& uv = m_uv[Checked(channel)];
    // No length check is needed, as two floats per vector always make a multiple of 2.
    uv.components = 2;
    uv.values.Share(
        std::span<const float>(reinterpret_cast<const float*>(values.data()), values.size() * 2),
        std::move(owner));
    m_dirty[kUv0 + channel].MarkWhole();
}

void Mesh::ShareUVs(int channel, int components, std::span<const float> values) {
    UvChannel& uv = m_uv[Checked(channel)];
    CheckUvLength(components, values.size());
    uv.components = components;
    uv.values.ShareUnowned(values);
    m_dirty[kUv0 + channel].MarkWhole();
}

void Mesh::UVsChanged(int channel, std::size_t firstVertex, std::size_t count) {
    UvChannel& uv = m_uv[Checked(channel)];
    // The end may equal the vertex count: 8 floats at 2 components are 4 vertices, so 2 from
    // vertex 2 is accepted and 2 from vertex 3 throws.
    if (firstVertex + count > uv.values.size() / static_cast<std::size_t>(uv.components)) {
        throw std::out_of_range("texture channel change past its last vertex");
    }
    m_dirty[kUv0 + channel].MarkRange(firstVertex, firstVertex + count);
}

// Marks nothing dirty, because the GPU already has these values or an earlier mark is still
// waiting.
void Mesh::OwnUVs(int channel) {
    // Writable() turns a shared channel into an owned copy; the values stay as they are.
    m_uv[Checked(channel)].values.Writable();
}

// Only the count is checked here; the index values wait for Sync, as the positions may be set
// later.
void Mesh::CheckIndexLength(std::size_t length) {
    if (length % 3 != 0) {
        throw std::invalid_argument("triangle index count is not a multiple of 3");
    }
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices) {
    CheckIndexLength(indices.size());
    m_indices.Assign(indices);
    m_dirty[kIndices].MarkWhole();
}

void Mesh::SetTriangles(std::vector<std::uint32_t>&& indices) {
    CheckIndexLength(indices.size());
    m_indices.Adopt(std::move(indices));
    m_dirty[kIndices].MarkWhole();
}

void Mesh::ShareTriangles(std::span<const std::uint32_t> indices,
                          std::shared_ptr<const void> owner) {
    CheckIndexLength(indices.size());
    m_indices.Share(indices, std::move(owner));
    m_dirty[kIndices].MarkWhole();
}

void Mesh::Clear() {
    m_positions.Clear();
    m_boundsValid = false;
    m_colors.Clear();
    m_uv[0].values.Clear();
    m_uv[1].values.Clear();
    m_indices.Clear();
    // The emptied channels must reach the GPU too, or the old mesh would go on being drawn.
    for (Dirty& dirty : m_dirty) {
        dirty.MarkWhole();
    }
}

Mesh::Buffers Mesh::ReleaseBuffers() {
    Buffers out;
    out.positions = m_positions.Release();
    out.colors = m_colors.Release();
    out.uv[0] = m_uv[0].values.Release();
    out.uv[1] = m_uv[1].values.Release();
    out.indices = m_indices.Release();
    // Runs after the buffers are taken out; it drops the channels that were shared and marks
    // everything dirty.
    Clear();
    return out;
}

std::span<float> Mesh::EditUVs(int channel, std::size_t firstVertex, std::size_t count) {
    UvChannel& uv = m_uv[Checked(channel)];
    const auto components = static_cast<std::size_t>(uv.components);
    if (firstVertex + count > uv.values.size() / components) {
        throw std::out_of_range("texture channel edit past its last vertex");
    }
    // Marked before the caller has written anything, so the writes must be made before the next
    // Sync that uploads; later ones would not be sent.
    m_dirty[kUv0 + channel].MarkRange(firstVertex, firstVertex + count);
    // Vertices become floats here: at 4 components, 3 vertices from vertex 2 are 12 floats from
    // float 8.
    return uv.values.Writable().subspan(firstVertex * components, count * components);
}

std::span<Color> Mesh::EditColors(std::size_t firstVertex, std::size_t count) {
    if (firstVertex + count > m_colors.size()) {
        throw std::out_of_range("colour edit past the last vertex");
    }
    m_dirty[kColor].MarkRange(firstVertex, firstVertex + count);
    return m_colors.Writable().subspan(firstVertex, count);
}

const std::pair<Vector3, Vector3>& Mesh::Bounds() const {
    if (m_boundsValid) {
        return m_bounds;
    }
    // Set before the empty check, so the zero bounds of an empty mesh are cached as well.
    m_boundsValid = true;
    m_bounds = {};
    if (m_positions.size() == 0) {
        return m_bounds;
    }
    const std::span<const Vector3> positions = m_positions.view();
    // Starts from a real vertex, not from zero, which would pull the origin into the box of a mesh
    // lying away from it.
    Vector3 lo = positions.front();
    Vector3 hi = lo;
    for (const Vector3& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    m_bounds = {lo, hi};
    return m_bounds;
}

int Mesh::Sync(const GpuContextPtr& gpu) {
    if (!gpu || !gpu->renderer) {
        return 0;
    }
    // A first sync or a different context needs a new GPU mesh. It starts with no data, so every
    // channel is sent whole, even if this frame was already synced.
    if (m_gpu != gpu || m_handle == 0) {
        Release();
        m_gpu = gpu;
        m_handle = gpu->renderer->CreateMesh();
        for (Dirty& dirty : m_dirty) {
            dirty.MarkWhole();
        }
    } else if (m_syncedFrame == gpu->frame) {
        // The marks are kept, so changes made after this frame's sync go out in a later frame.
        return 0;
    }
    m_syncedFrame = gpu->frame;

    platform::Renderer& renderer = *gpu->renderer;
    const std::size_t vertices = m_positions.size();
    int uploads = 0;
    auto send = [&](int slot, platform::VertexChannel channel, int components,
                    std::span<const float> data) {
        Dirty& dirty = m_dirty[slot];
        if (!dirty.Any()) {
            return;
        }
        // A channel whose length does not match the positions is left out of the draw.
        const bool matches = data.size() == vertices * static_cast<std::size_t>(components);
        if (!matches) {
            // The empty upload replaces what the GPU held for this channel, so data of the old
            // length is not used with the new positions.
            renderer.UploadChannel(m_handle, channel, components, {});
        } else if (dirty.whole) {
            renderer.UploadChannel(m_handle, channel, components, data);
        } else {
            const auto c = static_cast<std::size_t>(components);
            for (std::size_t r = 0; r < dirty.count; ++r) {
                const auto [first, end] = dirty.ranges[r];
                // With 2 components, vertices 3 to 5 (end excluded) are 4 floats from float 6.
                renderer.UpdateChannel(m_handle, channel, components, first,
                                       data.subspan(first * c, (end - first) * c));
            }
            // Together with the increment below this counts one upload per stretch: three
            // stretches add 2 and then 1.
            uploads += static_cast<int>(dirty.count) - 1;
        }
        dirty.Reset();
        ++uploads;
    };
    send(kPosition, platform::VertexChannel::Position, 3, AsFloats(m_positions.view()));
    send(kColor, platform::VertexChannel::Color, 4, AsFloats(m_colors.view()));
    send(kUv0, platform::VertexChannel::Uv0, m_uv[0].components, m_uv[0].values.view());
    send(kUv1, platform::VertexChannel::Uv1, m_uv[1].components, m_uv[1].values.view());
    if (m_dirty[kIndices].Any()) {
        const std::span<const std::uint32_t> indices = m_indices.view();
        for (std::uint32_t index : indices) {
            // An index past the last vertex would make the GPU read outside the vertex data, so
            // all are checked before any are sent.
            if (index >= vertices) {
                // Clearing the mark and sending no indices leaves the mesh drawing nothing, and
                // later syncs do not throw again until the triangles are marked dirty once more.
                // The vertex channels have already been sent by then.
                m_dirty[kIndices].Reset();
                renderer.UploadIndices(m_handle, {});
                throw std::out_of_range("mesh index " + std::to_string(index) + " past its " +
                                        std::to_string(vertices) + " vertices");
            }
        }
        renderer.UploadIndices(m_handle, indices);
        m_dirty[kIndices].Reset();
        ++uploads;
    }
    m_uploads += static_cast<std::uint64_t>(uploads);
    return uploads;
}

}  // namespace engine
