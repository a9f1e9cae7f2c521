/*
 * Checks which mesh data goes to the renderer, and when. Edits mark stretches of a channel, Sync
 * sends the marked stretches and returns how many uploads it made, and the null renderer's
 * counters confirm the number and the bytes. The frame counter in the shared context matters: a
 * channel already sent is not sent again until the frame moves on, so the tests follow the order
 * sync, next frame, edit, sync. Further tests cover channels borrowed from an owner, refused input
 * and bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "platform/egl/NullRenderer.h"

namespace {

using namespace engine;

// Builds a mesh whose triangles share no vertices. The loop stops when fewer than three vertices
// remain, so Grid(1000) makes 333 triangles and leaves vertex 999 unused. Texture channel 1 gets
// four floats per vertex, all zero, so a test can recognise what it wrote.
std::shared_ptr<Mesh> Grid(std::size_t vertices) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> positions(vertices);
    std::vector<Color> colors(vertices, Color::White());
    std::vector<float> uv1(vertices * 4, 0.0f);
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i + 2 < vertices; i += 3) {
        indices.insert(indices.end(), {i, i + 1, i + 2});
    }
    mesh->SetVertices(positions);
    mesh->SetColors(colors);
    mesh->SetUVs(1, 4, uv1);
    mesh->SetTriangles(indices);
    return mesh;
}

// The context holds a plain pointer to the renderer. The renderer is declared first, so it is
// destroyed after the fixture's handle to the context.
class MeshSyncTest : public ::testing::Test {
protected:
    MeshSyncTest() { gpu->renderer = &renderer; }
    void NextFrame() { ++gpu->frame; }
    std::uint64_t Uploads() const { return renderer.Stats().channelUploads; }

    platform::NullRenderer renderer;
    GpuContextPtr gpu = std::make_shared<GpuContext>();
};

TEST_F(MeshSyncTest, FirstSyncSendsEveryChannelOnce) {
    auto mesh = Grid(30);
    // Grid never fills texture channel 0, yet it counts among the five uploads of a first sync.
    EXPECT_EQ(mesh->Sync(gpu), 5);  // positions, colours, both texture channels, indices
    EXPECT_EQ(mesh->Sync(gpu), 0);
    NextFrame();
    EXPECT_EQ(mesh->Sync(gpu), 0) << "nothing changed";
}

TEST_F(MeshSyncTest, ManyEditsOfOneChannelUploadOnlyThatChannelOncePerFrame) {
    auto mesh = Grid(3000);
    mesh->Sync(gpu);
    NextFrame();
    const std::uint64_t before = Uploads();
    for (std::size_t block = 0; block < 1000; ++block) {
        // Blocks of three vertices follow one another without gaps, 0-2, 3-5 and so on up to
        // 2997-2999, so a thousand edits merge into one stretch.
        std::span<float> uv = mesh->EditUVs(1, block * 3, 3);
        for (std::size_t v = 0; v < 3; ++v) {
            // With four floats per vertex, v * 4 + 3 is the last float of vertex v within the
            // returned span.
            uv[v * 4 + 3] = 1.0f;
        }
    }
    mesh->EditUVs(1, 10, 2)[3] = 0.5f;  // the same stretch again
    EXPECT_EQ(mesh->Sync(gpu), 1);
    EXPECT_EQ(Uploads(), before + 1);
    EXPECT_EQ(mesh->Sync(gpu), 0) << "a second draw in the same frame re-sends nothing";
    // Index 11991 is the last float of vertex 2997, the first vertex of the final block, which
    // shows that late edits were kept too.
    EXPECT_EQ(mesh->uvs(1)[3 * 4 * 999 + 3], 1.0f);
}

// Blocks of one colour lie all over a picture: separate stretches go out on their own instead
// of everything between them, up to a few stretches (then the closest two go out as one).
TEST_F(MeshSyncTest, SeparateEditsSendOnlyTheirStretches) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::size_t>> edits;  // first vertex, count
        int uploads;
        std::size_t vertices;  // sent in all
    };
    // Touching: vertices 5-9, 10-11 and 12-14 become 5-14, ten in one upload. Overlap: 50-109,
    // 100-109 and 105-124 become 50-124, 75 vertices. Nine stretches are one too many, so 700 and
    // 702 go out as 700-702 with the untouched 701 between them: seven single vertices plus three
    // make ten, in eight uploads.
    const Case cases[] = {
        {"two apart", {{10, 2}, {900, 3}}, 2, 5},
        {"touching join", {{10, 2}, {12, 3}, {5, 5}}, 1, 10},
        {"overlap joins", {{100, 10}, {105, 20}, {50, 60}}, 1, 75},
        {"nine: the closest two join",
         {{0, 1}, {100, 1}, {200, 1}, {300, 1}, {400, 1}, {500, 1}, {600, 1}, {700, 1}, {702, 1}},
         8,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Grid(1000);
        mesh->Sync(gpu);
        NextFrame();
        const std::uint64_t bytes = renderer.Stats().uploadedBytes;
        for (const auto& [first, count] : c.edits) {
            // Writing one float is enough: the whole requested stretch counts as changed, since
            // the bytes expected below cover every vertex asked for. Two apart gives 5 vertices x
            // 16 bytes = 80.
            mesh->EditUVs(1, first, count)[0] = 1.0f;
        }
        EXPECT_EQ(mesh->Sync(gpu), c.uploads);
        EXPECT_EQ(renderer.Stats().uploadedBytes - bytes, c.vertices * 4 * sizeof(float));
        NextFrame();
    }
}

TEST_F(MeshSyncTest, EditInTheSameFrameAfterSyncGoesOutNextFrame) {
    auto mesh = Grid(30);
    mesh->Sync(gpu);
    mesh->EditUVs(1, 0, 1)[3] = 1.0f;
    // The edit is held back rather than lost: this sync sends nothing, and the one after the frame
    // change sends it.
    EXPECT_EQ(mesh->Sync(gpu), 0);
    NextFrame();
    EXPECT_EQ(mesh->Sync(gpu), 1);
}

TEST_F(MeshSyncTest, BadInputIsRefused) {
    auto mesh = Grid(6);
    EXPECT_THROW(mesh->EditUVs(1, 5, 2), std::out_of_range);
    EXPECT_THROW(mesh->EditUVs(2, 0, 1), std::out_of_range);
    const float three[] = {0, 0, 0};
    EXPECT_THROW(mesh->SetUVs(0, 3, three), std::invalid_argument);
    const std::uint32_t notTriangles[] = {0, 1};
    EXPECT_THROW(mesh->SetTriangles(notTriangles), std::invalid_argument);
    // The vertices are 0 to 5, so index 6 is one too far. SetTriangles accepts it, as its length
    // is a multiple of three, and the range check comes with Sync.
    const std::uint32_t pastTheEnd[] = {0, 1, 6};
    mesh->SetTriangles(pastTheEnd);
    EXPECT_THROW(mesh->Sync(gpu), std::out_of_range);
}

TEST_F(MeshSyncTest, NewRendererGetsAFreshCopy) {
    auto mesh = Grid(9);
    mesh->Sync(gpu);
    platform::NullRenderer other;
    auto otherGpu = std::make_shared<GpuContext>();
    otherGpu->renderer = &other;
    EXPECT_EQ(mesh->Sync(otherGpu), 5);
    EXPECT_EQ(other.Stats().channelUploads, 5u);
    // Locals are destroyed in reverse order, so the second renderer goes before the mesh. Clearing
    // the pointer keeps the context from naming a dead renderer while the mesh is torn down.
    otherGpu->renderer = nullptr;  // as the render system does before a renderer goes away
}

// A shared channel draws from its owner's values: the owner's announced writes go out as a
// partial upload, while an edit through the mesh works on a copy and leaves the owner's alone.
TEST_F(MeshSyncTest, SharedChannelsDrawFromTheOwnerUntilTheMeshEditsThem) {
    auto mesh = Grid(12);
    auto positions = std::make_shared<std::vector<Vector3>>(12, Vector3{1, 2, 3});
    // The second argument is the owner the mesh holds on to while it shares the values. No owner
    // is given for flags below, so that vector must stay alive and unmoved as long as it is
    // shared.
    mesh->ShareVertices(*positions, positions);
    std::vector<float> flags(12 * 4, 0.0f);
    mesh->ShareUVs(1, 4, flags);
    EXPECT_EQ(mesh->vertices().data(), positions->data());
    EXPECT_EQ(mesh->Sync(gpu), 5);
    NextFrame();

    flags[5 * 4 + 3] = 1.0f;
    // A write straight into flags is invisible to the mesh until it is announced. One vertex is
    // named here, so 16 bytes go out.
    mesh->UVsChanged(1, 5, 1);
    const std::uint64_t bytes = renderer.Stats().uploadedBytes;
    EXPECT_EQ(mesh->Sync(gpu), 1);
    EXPECT_EQ(renderer.Stats().uploadedBytes - bytes, 4 * sizeof(float));
    EXPECT_EQ(mesh->uvs(1)[5 * 4 + 3], 1.0f);
    EXPECT_THROW(mesh->UVsChanged(1, 11, 2), std::out_of_range);

    mesh->EditUVs(1, 0, 1)[3] = 0.5f;
    EXPECT_FALSE(mesh->SharesUVs(1));
    EXPECT_EQ(mesh->uvs(1)[3], 0.5f);
    EXPECT_EQ(mesh->uvs(1)[5 * 4 + 3], 1.0f) << "the copy starts from the owner's values";
    EXPECT_EQ(flags[3], 0.0f);

    // Released, the mesh hands back only what it owns and keeps nothing alive.
    const Mesh::Buffers buffers = mesh->ReleaseBuffers();
    EXPECT_TRUE(buffers.positions.empty());
    EXPECT_EQ(buffers.uv[1].size(), 12u * 4);
    // Back to one reference: releasing the buffers also dropped the mesh's hold on the owner.
    EXPECT_EQ(positions.use_count(), 1);
    EXPECT_EQ(mesh->vertexCount(), 0u);
}

TEST(MeshBounds, FollowTheVertices) {
    Mesh mesh;
    const Vector3 a[] = {{-1, 2, 0}, {3, -4, 1}};
    // The corners are taken per axis, so they need not be vertices: x from -1 to 3, y from -4 to
    // 2, z from 0 to 1. Bounds is asked for before the second SetVertices, so a stale result would
    // show up.
    mesh.SetVertices(a);
    EXPECT_EQ(mesh.Bounds().first, (Vector3{-1, -4, 0}));
    EXPECT_EQ(mesh.Bounds().second, (Vector3{3, 2, 1}));
    const Vector3 b[] = {{5, 5, 5}};
    mesh.SetVertices(b);
    EXPECT_EQ(mesh.Bounds().first, (Vector3{5, 5, 5}));
}

}  // namespace
