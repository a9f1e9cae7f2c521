/*
 * Draws canvases with a real renderer and checks single pixels of the screen that is read back.
 * SetUp connects the headless graphics to the render system and makes a black orthographic camera;
 * each test then builds canvases and boxes and asks Pixel for colours. Pixel runs a frame before
 * it reads, so a change to the tree shows in the next check without further calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UI.h"
#include "platform/egl/HeadlessGraphics.h"

namespace engine::ui {
namespace {

// Canvases drawn through the whole engine path on llvmpipe: a 200 x 200 screen, one canvas
// unit per pixel, origin at the centre.
class CanvasDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, but TearDown is still called.
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        render.SetRenderer(&graphics.GetRenderer());
        render.SetScreenSize(200, 200);
        auto* camera = Node::Create("camera")->AddComponent<Camera>();
        camera->orthographic = true;
        camera->backgroundColor = Color::Black();
    }
    // The renderer belongs to the graphics member, which is destroyed after this, so the render
    // system must let go of it first.
    void TearDown() override { render.SetRenderer(nullptr); }

    Node* MakeCanvas(int order) {
        Node* n = Node::Create("canvas");
        n->AddComponent<Canvas>()->sortingOrder = order;
        return n;
    }
    Image* Box(Node* parent, Vector2 size, Vector2 pos, Color color) {
        Node* n = Node::Create("box", parent);
        RectTransform& rt = RectTransform::Ensure(n);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        auto* image = n->AddComponent<Image>();
        image->color = color;
        return image;
    }
    Color32 Pixel(int x, int yFromTop) {
        // Time grows by 0.02 s per call, so each check is a new frame with a later time.
        Engine::Current().loop().RunFrameAt(time += 0.02);
        const platform::Image shot = render.ReadScreen();
        // Four bytes per pixel, rows from the top: (100, 70) gives (70 * 200 + 100) * 4 = 56400.
        // Alpha is not read but set to 255, so only the colour is compared.
        const std::size_t i =
            (static_cast<std::size_t>(yFromTop) * 200 + static_cast<std::size_t>(x)) * 4;
        return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], 255};
    }

    World world;
    platform::HeadlessGraphics graphics;
    RenderSystem& render = RenderSystem::Current();
    double time = 0.0;
};

const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};

TEST_F(CanvasDrawTest, GraphicsDrawOverTheSceneInHierarchyAndCanvasOrder) {
    Node* back = MakeCanvas(0);
    Box(back, {100, 100}, {0, 0}, {1, 0, 0, 1});
    Node* front = MakeCanvas(5);
    Box(front, {20, 20}, {0, 0}, {0, 0, 1, 1});
    // The blue box covers 90 to 110 on both axes and the red one 50 to 150, so row 70 is red only
    // and (20, 20) is outside both.
    EXPECT_EQ(Pixel(100, 100), kBlue);
    EXPECT_EQ(Pixel(100, 70), kRed);
    EXPECT_EQ(Pixel(20, 20), kBlack);
    front->GetComponent<Canvas>()->sortingOrder = -1;  // now under the red one
    EXPECT_EQ(Pixel(100, 100), kRed);
}

TEST_F(CanvasDrawTest, MasksClipWhatTheyHold) {
    Node* canvas = MakeCanvas(0);
    Node* window = Node::Create("window", canvas);
    RectTransform& rt = RectTransform::Ensure(window);
    rt.SetSizeDelta({40, 40});
    rt.SetAnchoredPosition({60, 0});  // x from 140 to 180 on screen
    window->AddComponent<RectMask>();
    // Centred on the window, the child spans x 60 to 260. Pixels 130 and 185 are therefore inside
    // the child, and only the mask keeps them black.
    Box(window, {200, 40}, {0, 0}, {0, 1, 0, 1});
    EXPECT_EQ(Pixel(160, 100), kGreen);
    EXPECT_EQ(Pixel(185, 100), kBlack);
    EXPECT_EQ(Pixel(130, 100), kBlack);
    window->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(Pixel(130, 100), kGreen);
}

TEST_F(CanvasDrawTest, HiddenCanvasesAndLayersTheirCameraDoesNotSeeAreNotDrawn) {
    Node* canvasNode = MakeCanvas(0);
    Box(canvasNode, {100, 100}, {0, 0}, {1, 0, 0, 1});
    auto* uiCamera = Node::Create("uiCamera")->AddComponent<Camera>();
    uiCamera->clearFlags = CameraClearFlags::Depth;
    uiCamera->cullingMask = 1u << 1;
    canvasNode->GetComponent<Canvas>()->worldCamera = uiCamera;
    // The camera's mask holds only the bit of layer 1, so layer 2 is left out and layer 1 is
    // drawn.
    canvasNode->SetLayer(2);
    EXPECT_EQ(Pixel(100, 100), kBlack);
    canvasNode->SetLayer(1);
    EXPECT_EQ(Pixel(100, 100), kRed);
    canvasNode->SetActive(false);
    EXPECT_EQ(Pixel(100, 100), kBlack);
}

}  // namespace
}  // namespace engine::ui
