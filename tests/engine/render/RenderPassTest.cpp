/*
 * Draws small scenes through nodes, cameras and materials on a headless GLES context and compares
 * single pixels of the result. A test adds quads with Add, runs the engine loop with Frame and
 * reads the screen back with Screen. The fixture supplies the renderer, the screen size and a main
 * camera, and skips the test where no context can be made. Pixel positions follow from the scale
 * of ten pixels to a unit, with world (0, 0) at pixel (50, 50) and world y pointing up while pixel
 * rows count down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Render.h"
#include "platform/egl/HeadlessGraphics.h"

namespace {

using namespace engine;

// Makes a square centred on the origin, with corners in the order bottom left, bottom right, top
// left, top right, and texture coordinates running from the bottom left. Both triangles wind
// clockwise with x to the right and y up. The argument uv1w becomes the fourth float of the second
// texture channel at all four corners; the other three floats are 1.
std::shared_ptr<Mesh> Quad(float side, Color color, float uv1w = 0.0f) {
    const float h = side * 0.5f;
    const Vector3 positions[] = {{-h, -h, 0}, {h, -h, 0}, {-h, h, 0}, {h, h, 0}};
    const Color colors[] = {color, color, color, color};
    const Vector2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const float uv1[] = {1, 1, 1, uv1w, 1, 1, 1, uv1w, 1, 1, 1, uv1w, 1, 1, 1, uv1w};
    const std::uint32_t indices[] = {0, 2, 1, 1, 2, 3};
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(positions);
    mesh->SetColors(colors);
    mesh->SetUVs(0, uvs);
    mesh->SetUVs(1, 4, uv1);
    mesh->SetTriangles(indices);
    return mesh;
}

// Cameras, materials and targets through the whole engine path on llvmpipe: a 100 x 100
// screen seeing 10 x 10 units, so one unit is ten pixels.
class RenderPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics.HasGpu()) {
            // The macro returns from SetUp, so the renderer is not set and the test body does not
            // run. GoogleTest still calls TearDown, which then merely sets null again.
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        render.SetRenderer(&graphics.GetRenderer());
        render.SetScreenSize(100, 100);
        Node* node = Node::Create("camera");
        // Ten units in front of the scene on the negative side, looking towards larger z, so a
        // smaller z is nearer to the camera.
        node->SetLocalPosition({0, 0, -10});
        camera = node->AddComponent<Camera>();
        camera->orthographic = true;
        camera->backgroundColor = Color::Black();
    }
    // Must come before the members are destroyed: the render system points at the renderer
    // obtained from graphics, and graphics goes before world because it is declared later.
    void TearDown() override { render.SetRenderer(nullptr); }

    MeshRenderer* Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 at,
                      int layer = 0) {
        Node* node = Node::Create("r");
        node->SetLocalPosition(at);
        node->SetLayer(layer);
        auto* r = node->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Advances the clock before the call, so the first frame runs at 0.02 and time goes on rising
    // by the same step.
    void Frame() { Engine::Current().loop().RunFrameAt(time += 0.02); }
    Color32 Screen(int x, int yFromTop) {
        const platform::Image shot = render.ReadScreen();
        // Four bytes per pixel in rows of 100, the width given to SetScreenSize. Screen(80, 20)
        // starts at byte (20 * 100 + 80) * 4 = 8320. Both coordinates must lie between 0 and 99.
        const std::size_t i =
            (static_cast<std::size_t>(yFromTop) * 100 + static_cast<std::size_t>(x)) * 4;
        return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], shot.rgba[i + 3]};
    }
    static std::shared_ptr<Material> Opaque() {
        return std::make_shared<Material>(Shader::Find("Unlit/Color"));
    }

    World world;
    platform::HeadlessGraphics graphics;
    RenderSystem& render = RenderSystem::Current();
    Camera* camera = nullptr;
    double time = 0.0;
};

TEST_F(RenderPassTest, NearerOpaqueWinsWhateverTheOrderAndBlendingMixes) {
    Add(Quad(4, {0, 0, 1}), Opaque(), {0, 0, 0.5f});  // blue, nearer (smaller z)
    Add(Quad(8, {1, 0, 0}), Opaque(), {0, 0, 1.0f});  // red, farther, registered later
    auto half = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
    half->SetColor({1, 1, 1, 0.5f});
    // The square is two units wide around (3, 3), so it covers pixels 70-90 across and 10-30 down.
    // That is over red and clear of blue, which ends at 70. At half alpha, red and green both come
    // to about 128.
    Add(Quad(2, {0, 1, 0}), half, {3, 3, 0.0f});  // half-green over red
    Frame();
    EXPECT_EQ(Screen(50, 50), (Color32{0, 0, 255, 255})) << "nearer blue over farther red";
    EXPECT_EQ(Screen(50, 15), (Color32{255, 0, 0, 255})) << "red outside the blue square";
    const Color32 mixed = Screen(80, 20);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.g, 128, 2);
    EXPECT_EQ(Screen(2, 2), (Color32{0, 0, 0, 255})) << "clear colour";
}

TEST_F(RenderPassTest, SecondTextureChannelSwitchesBetweenImageAndVertexColour) {
    // The base image: grey; painted vertices: their own colour multiplied by it.
    platform::Image image{1, 1, {100, 100, 100, 255}};
    auto material = std::make_shared<Material>(Shader::Find("Unlit/PaintMix"));
    material->SetTexture("_Emission", std::make_shared<Texture>(std::move(image)));
    auto mesh = Quad(4, {1, 0.5f, 0});
    Add(mesh, material, {0, 0, 0});
    Frame();
    EXPECT_EQ(Screen(50, 50), (Color32{100, 100, 100, 255})) << "unpainted shows the image";
    // Quad already set the first three floats of each vertex to 1, so the only real change is the
    // fourth, from 0 to 1. That float switches the shader from the plain image to vertex colour
    // times image: (1, 0.5, 0) x 100 gives about (100, 50, 0).
    for (float& v : mesh->EditUVs(1, 0, 4)) {
        v = 1.0f;
    }
    Frame();
    const Color32 painted = Screen(50, 50);
    EXPECT_NEAR(painted.r, 100, 1) << "painted: vertex colour times the image";
    EXPECT_NEAR(painted.g, 50, 1);
    EXPECT_EQ(painted.b, 0);
}

TEST_F(RenderPassTest, CullingMaskPicksLayersAndCamerasRenderByDepth) {
    Add(Quad(10, {1, 0, 0}), Opaque(), {0, 0, 0}, 13);
    Add(Quad(10, {0, 1, 0}), Opaque(), {0, 0, 0}, 14);
    // Both quads fill the screen at the same z, so the mask alone decides which one is seen. Layer
    // n is bit n.
    camera->cullingMask = 1u << 14;
    Frame();
    EXPECT_EQ(Screen(50, 50), (Color32{0, 255, 0, 255}));
    // A second camera at higher depth draws layer 13 over the first without clearing colour.
    Node* node = Node::Create("overlay");
    node->SetLocalPosition({0, 0, -10});
    auto* overlay = node->AddComponent<Camera>();
    overlay->orthographic = true;
    overlay->depth = 1;
    overlay->cullingMask = 1u << 13;
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half only
    Frame();
    // Pixel column 25 is outside the overlay's rect, which starts at column 50, so the first
    // camera's green must survive there.
    EXPECT_EQ(Screen(25, 50), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(Screen(75, 50), (Color32{255, 0, 0, 255}));
}

TEST_F(RenderPassTest, TargetTextureWithAntiAliasingReadsBackAndCanBeSampled) {
    auto target = std::make_shared<RenderTexture>(47, 70, 24, 4);
    camera->SetTargetTexture(target);
    // This is half the visible height, so the target keeps ten pixels per unit. The quad of 100
    // units covers it completely.
    camera->orthographicSize = 3.5f;  // 70 pixels = 7 units
    Add(Quad(100, {0.2f, 0.4f, 0.6f}), Opaque(), {0, 0, 0});
    Frame();
    // Needs the live context; the multisampled target is read back here as a plain 47 x 70 image.
    const std::unique_ptr<Texture> back = target->ReadPixels(render.gpu());
    ASSERT_EQ(back->width(), 47);
    ASSERT_EQ(back->height(), 70);
    EXPECT_EQ(back->GetPixel(23, 35), Color32::From({0.2f, 0.4f, 0.6f}));

    // A second camera shows that target on a quad on the screen.
    Node* node = Node::Create("screen camera");
    node->SetLocalPosition({0, 0, -10});
    auto* screenCamera = node->AddComponent<Camera>();
    screenCamera->orthographic = true;
    // The higher depth puts this camera after the one that fills the target, so the target is
    // complete when it is sampled.
    screenCamera->depth = 1;
    screenCamera->cullingMask = 1u << 5;
    auto shows = Opaque();
    shows->SetMainTexture(target);
    Add(Quad(10, Color::White()), shows, {0, 0, 0}, 5);
    Frame();
    EXPECT_EQ(Screen(50, 50), Color32::From({0.2f, 0.4f, 0.6f}));
}

TEST_F(RenderPassTest, TextureOffsetAndScaleApplyPerProperty) {
    // 2 x 1: left black, right white; scale 0.5 with offset 0.5 shows only the right half.
    platform::Image image{2, 1, {0, 0, 0, 255, 255, 255, 255, 255}};
    auto texture = std::make_shared<Texture>(std::move(image));
    // Without smoothing between texels, a sample close to the middle of the texture cannot pick up
    // black from the left one.
    texture->SetFilterMode(FilterMode::Point);
    auto material = Opaque();
    material->SetMainTexture(texture);
    // The coordinate used is u * 0.5 + 0.5, which runs from 0.5 to 1 across the quad. Pixel 10 has
    // u of about 0.1 and samples 0.55, which is white; unscaled it would fall in the black half.
    material->SetTextureScale("_MainTex", {0.5f, 1});
    material->SetTextureOffset("_MainTex", {0.5f, 0});
    Add(Quad(10, Color::White()), material, {0, 0, 0});
    Frame();
    EXPECT_EQ(Screen(10, 50), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(Screen(90, 50), (Color32{255, 255, 255, 255}));
}

TEST_F(RenderPassTest, PixelChangesReachTheScreenAfterApplyOnly) {
    // 2 x 2 texture over the whole screen: rows from the top.
    platform::Image image{2, 2, std::vector<std::uint8_t>(16, 255)};
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->SetFilterMode(FilterMode::Point);
    auto material = Opaque();
    material->SetMainTexture(texture);
    Add(Quad(10, Color::White()), material, {0, 0, 0});
    // Draws once before the edit, so the texture is already in use and the later change has to
    // replace what was uploaded.
    Frame();
    texture->SetPixel(1, 0, {0, 255, 0, 255});  // top right
    Frame();
    EXPECT_EQ(Screen(75, 25), (Color32{255, 255, 255, 255})) << "not before Apply";
    texture->Apply();
    Frame();
    EXPECT_EQ(Screen(75, 25), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(Screen(75, 75), (Color32{255, 255, 255, 255})) << "bottom right unchanged";
    EXPECT_EQ(Screen(25, 25), (Color32{255, 255, 255, 255})) << "top left unchanged";
}

}  // namespace
