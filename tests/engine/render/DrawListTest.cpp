/*
 * Checks which renderers a camera draws, in what order, and how screen and world points convert.
 * The sorting test works on plain DrawEntry values; the others build nodes in a World, and where
 * drawing matters they count calls and uploads with a NullRenderer instead of looking at pixels.
 * Those counters keep adding up over frames, so expected values are totals or differences from an
 * earlier reading.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "platform/egl/NullRenderer.h"

namespace {

using namespace engine;

TEST(DrawList, SortsByQueueThenLayerOrderAndDistance) {
    // Each entry: queue, sorting layer, sorting order, distance; sequence is the position.
    struct Row {
        int queue, layer, order;
        float distance;
    };
    const Row rows[] = {
        {3000, 0, 0, 5},   // 0 transparent, nearer
        {3000, 0, 0, 9},   // 1 transparent, farther: before 0
        {2000, 0, 0, 9},   // 2 opaque, farther
        {2000, 0, 0, 1},   // 3 opaque, nearer: before 2
        {2000, 1, -5, 0},  // 4 later sorting layer wins over order
        {2000, 0, 3, 0},   // 5 higher order after the order-0 opaque ones
        {1000, 9, 9, 0},   // 6 background queue first of all
        {2000, 0, 0, 1},   // 7 same as 3: registration order
    };
    std::vector<DrawEntry> entries;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        DrawEntry e;
        e.queue = rows[i].queue;
        e.sortingLayer = rows[i].layer;
        e.sortingOrder = rows[i].order;
        e.distance = rows[i].distance;
        // The sequence serves twice: it breaks ties between otherwise equal entries, and it tells
        // afterwards which row ended up where.
        e.sequence = static_cast<std::uint32_t>(i);
        entries.push_back(e);
    }
    SortDrawList(entries);
    std::vector<std::uint32_t> order;
    for (const DrawEntry& e : entries) {
        order.push_back(e.sequence);
    }
    // Row 6 leads by its queue. In queue 2000, layer 0 and order 0 go near to far as 3, 7, 2, with
    // 3 before 7 by sequence; then come order 3 (row 5) and layer 1 (row 4). Queue 3000 goes far
    // to near: 1 at distance 9, then 0 at 5.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{6, 3, 7, 2, 5, 4, 1, 0}));
}

std::shared_ptr<Mesh> Triangle() {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::uint32_t indices[] = {0, 1, 2};
    mesh->SetVertices(positions);
    mesh->SetTriangles(indices);
    return mesh;
}

TEST(DrawList, CameraDrawsOnlyEnabledRenderersOnItsLayers) {
    World world;
    platform::NullRenderer renderer;
    RenderSystem& system = RenderSystem::Current();
    system.SetRenderer(&renderer);
    auto material = std::make_shared<Material>(Shader::Find("Unlit/Color"));

    Node* cameraNode = Node::Create("camera");
    cameraNode->SetLocalPosition({0, 0, -10});
    auto* camera = cameraNode->AddComponent<Camera>();
    // The mask has one bit per layer, so this camera sees layer 13 and nothing else until bit 14
    // is added below.
    camera->cullingMask = 1u << 13;

    auto add = [&](const char* name, int layer) {
        Node* node = Node::Create(name);
        node->SetLayer(layer);
        auto* r = node->AddComponent<MeshRenderer>();
        r->mesh = Triangle();
        r->SetSharedMaterial(material);
        return r;
    };
    MeshRenderer* seen = add("block", 13);
    add("other", 14);
    MeshRenderer* disabled = add("disabled", 13);
    // There are two separate ways to hide a renderer: this one switches off the component, while
    // the next switches off the node that carries it. Either must keep it out of the list.
    disabled->SetEnabled(false);
    MeshRenderer* inactive = add("inactive", 13);
    inactive->node()->SetActive(false);

    const std::vector<DrawEntry> entries = GatherDrawList(*camera, {seen, disabled, inactive});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].renderer, seen);
    // The camera stands at z = -10 and the node at the origin, which makes the distance 10.
    EXPECT_NEAR(entries[0].distance, 10.0f, 1e-4f);

    Engine::Current().loop().RunFrameAt(0.0);
    EXPECT_EQ(renderer.Stats().drawCalls, 1u) << "one camera, one visible renderer";
    camera->cullingMask |= 1u << 14;
    Engine::Current().loop().RunFrameAt(0.1);
    // The count is cumulative: one call from the first frame plus two from this one, now that the
    // renderer on layer 14 is visible too.
    EXPECT_EQ(renderer.Stats().drawCalls, 3u);
    // The renderer is a local declared after the World and is destroyed before it, so the system
    // must not keep the pointer.
    system.SetRenderer(nullptr);
}

TEST(Camera, ScreenPointsRoundTripForBothProjections) {
    World world;
    RenderSystem::Current().SetScreenSize(1080, 1920);
    Node* node = Node::Create("camera");
    node->SetLocalPosition({1, 2, -10});
    auto* camera = node->AddComponent<Camera>();
    for (bool ortho : {true, false}) {
        camera->orthographic = ortho;
        // This point lies straight ahead of the camera, so both projections put it at the middle
        // of 1080 x 1920. The z of a screen point is the depth in world units, here 0 - (-10) =
        // 10.
        const Vector3 centre = camera->WorldToScreenPoint({1, 2, 0});
        EXPECT_NEAR(centre.x, 540.0f, 1e-2f);
        EXPECT_NEAR(centre.y, 960.0f, 1e-2f);
        EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
        const Vector3 point = {2.5f, 0.5f, 3.0f};
        // The way back needs that depth: in perspective a pixel alone stands for a whole ray. The
        // point lies 13 units deep and off centre, so an error in either direction would show.
        const Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(point));
        EXPECT_NEAR(back.x, point.x, 1e-3f) << (ortho ? "ortho" : "perspective");
        EXPECT_NEAR(back.y, point.y, 1e-3f);
        EXPECT_NEAR(back.z, point.z, 1e-3f);
    }
    // Orthographic size is half the height: the top edge is 5 units above the centre.
    camera->orthographic = true;
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 7, 0}).y, 1920.0f, 1e-2f);
    // +x is to the right on screen.
    EXPECT_GT(camera->WorldToScreenPoint({2, 2, 0}).x, 540.0f);
}

}  // namespace

// Separates the two ways of rendering a camera outside the frame loop. RenderCamera counts as part
// of the last frame and reuses the mesh data already sent, while RenderCameraNow sends pending
// edits first. Although this test stands outside the unnamed namespace, Triangle() and the engine
// names still resolve through it.
TEST(DrawList, ACameraRenderedBetweenFramesSeesTheEditsMadeSinceTheFrame) {
    World world;
    platform::NullRenderer renderer;
    RenderSystem& system = RenderSystem::Current();
    system.SetRenderer(&renderer);
    Node* cameraNode = Node::Create("camera");
    cameraNode->SetLocalPosition({0, 0, -10});
    auto* camera = cameraNode->AddComponent<Camera>();
    auto* r = Node::Create("block")->AddComponent<MeshRenderer>();
    r->mesh = Triangle();
    const Color white[] = {Color::White(), Color::White(), Color::White()};
    // The colours are set before the first frame, so the later edit changes data the renderer has
    // already received.
    r->mesh->SetColors(white);
    r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Color")));
    Engine::Current().loop().RunFrameAt(0.0);

    // A snapshot taken in the same frame as an edit (the last block of a picture painted).
    r->mesh->EditColors(0, 1)[0] = Color::Black();
    // Read after the edit, so the difference below counts what the render calls upload and nothing
    // else.
    const std::uint64_t before = renderer.Stats().channelUploads;
    system.RenderCamera(*camera);
    EXPECT_EQ(renderer.Stats().channelUploads, before) << "within a frame a mesh is sent once";
    system.RenderCameraNow(*camera);
    // One vertex colour changed, so one channel is uploaded; the positions are not sent again.
    EXPECT_EQ(renderer.Stats().channelUploads, before + 1);
    system.SetRenderer(nullptr);
}
