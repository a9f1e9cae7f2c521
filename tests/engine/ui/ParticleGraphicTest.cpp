/*
 * Checks that particle systems are drawn as part of a canvas, in its order and under its
 * transforms, and that they can be built from a view template. The fixture sets up a headless
 * renderer, a black camera and one canvas. Tests place particles by hand or let a template's burst
 * emit them, run Frame to simulate and draw, and then read pixels with At. At runs no frame
 * itself, so a change has to be followed by Frame before it can be seen.
 */
#include "engine/ui/ParticleGraphic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UI.h"
#include "platform/egl/HeadlessGraphics.h"

namespace engine::ui {
namespace {

// Particles drawn in a canvas through the whole engine path on llvmpipe: a 200 x 200 screen,
// one canvas unit per pixel, origin at the centre.
class ParticleGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns before the canvas is made; the test body does not run then, so the null
        // canvas is never used there.
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        render.SetRenderer(&graphics.GetRenderer());
        render.SetScreenSize(200, 200);
        auto* camera = Node::Create("camera")->AddComponent<Camera>();
        camera->orthographic = true;
        camera->backgroundColor = Color::Black();
        canvas = Node::Create("canvas");
        canvas->AddComponent<Canvas>();
        Frame();  // the first frame has no time step
    }
    // Detaches the renderer before the graphics member that owns it is destroyed.
    void TearDown() override { render.SetRenderer(nullptr); }

    Node* Rect(Node* parent, Vector2 size, Vector2 pos) {
        Node* n = Node::Create("rect", parent);
        RectTransform& rt = RectTransform::Ensure(n);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return n;
    }
    Image* Box(Node* parent, Vector2 size, Vector2 pos, Color color) {
        auto* image = Rect(parent, size, pos)->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Still particles of the given size and colour, emitted by hand.
    fx::ParticleSystem* Particles(Node* node, float size, Color color) {
        auto* ps = node->AddComponent<fx::ParticleSystem>();
        // With no emission rate, particles come only from Emit. Zero speed keeps them where they
        // are put, and a 100 s lifetime outlasts the short frames of these tests.
        ps->emissionRate = 0.0f;
        ps->startSpeed = 0.0f;
        ps->startLifetime = 100.0f;
        ps->startSize = size;
        ps->startColor = color;
        node->AddComponent<ParticleGraphic>();
        return ps;
    }
    // Moves live particles to the given points by copying them out, changing only the position and
    // writing them back. Emit has to come first: n is the number actually copied out, and points
    // beyond it are ignored.
    static void Place(fx::ParticleSystem* ps, const std::vector<Vector3>& at) {
        std::vector<fx::Particle> buffer(at.size());
        const int n = ps->GetParticles(buffer);
        for (int i = 0; i < n; ++i) {
            buffer[static_cast<std::size_t>(i)].position = at[static_cast<std::size_t>(i)];
        }
        ps->SetParticles(buffer, n);
    }
    // The loop takes an absolute time, so the step is added to a running total. A large dt lets a
    // test skip ahead, as with the 2 s frame that ends a burst.
    void Frame(double dt = 0.02) { Engine::Current().loop().RunFrameAt(time += dt); }
    // The pixel at a canvas point, as last drawn.
    Color32 At(float x, float y) {
        const platform::Image shot = render.ReadScreen();
        // Canvas y points up and image rows go down, hence the minus for y. The point (-40, 20)
        // becomes pixel (60, 80), at byte (80 * 200 + 60) * 4 = 64240. Points must stay within the
        // 200 x 200 screen, as nothing here checks the range.
        const auto px = static_cast<std::size_t>(100 + static_cast<int>(x));
        const auto py = static_cast<std::size_t>(100 - static_cast<int>(y));
        const std::size_t i = (py * 200 + px) * 4;
        return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], 255};
    }

    World world;
    platform::HeadlessGraphics graphics;
    RenderSystem& render = RenderSystem::Current();
    Node* canvas = nullptr;
    double time = 0.0;
};

const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};

TEST_F(ParticleGraphicTest, DrawsInTheCanvasOrderOverWhatIsBelowUnderWhatIsAbove) {
    // Sibling order is the draw order, so the particles are made between the green and the blue
    // box.
    Box(canvas, {160, 160}, {0, 0}, {0, 1, 0, 1});
    fx::ParticleSystem* ps = Particles(Rect(canvas, {10, 10}, {0, 0}), 30.0f, {1, 0, 0, 1});
    Box(canvas, {30, 30}, {50, 0}, {0, 0, 1, 1});
    ps->Emit(2);
    // The second particle has the same centre and size as the blue box, so red would show there if
    // the particles were drawn last.
    Place(ps, {{-40, 20, 0}, {50, 0, 0}});
    Frame();
    EXPECT_EQ(At(-40, 20), kRed);    // over the green below
    // This point is 5 across and 4 down from the centre, about 6.4 away, and a quarter of 30 is
    // 7.5.
    EXPECT_EQ(At(-35, 16), kRed);    // a dot 30 across, solid to a quarter of it
    EXPECT_EQ(At(-40, 40), kGreen);  // clear beyond
    EXPECT_EQ(At(50, 0), kBlue);     // under the blue above
    EXPECT_EQ(At(0, 0), kGreen);
    EXPECT_EQ(At(90, 90), kBlack);
    EXPECT_EQ(UISystem::Current().drawCallsLastFrame(), 3u);  // one for all the particles
}

TEST_F(ParticleGraphicTest, FollowsTheSimulationSpaceUnderAMovingScaledParent) {
    struct Case {
        fx::SimulationSpace space;
        Vector2 drawnAt;  // after the parent moved from the origin to (60, 30)
        Vector2 clearAt;
        float scale;  // of the drawn dot against its 20 units
    };
    const Case cases[] = {
        {fx::SimulationSpace::Local, {60, 30}, {0, 0}, 2.0f},
        {fx::SimulationSpace::World, {0, 0}, {60, 30}, 1.0f},
    };
    for (const Case& c : cases) {
        Node* holder = Rect(canvas, {10, 10}, {0, 0});
        fx::ParticleSystem* ps = Particles(Rect(holder, {10, 10}, {0, 0}), 20.0f, {1, 0, 0, 1});
        ps->simulationSpace = c.space;
        // Emitted while the holder is still at the origin. The later move and scaling must carry a
        // local particle along and leave a world one behind at its old size.
        ps->Emit(1);
        RectTransform::Ensure(holder).SetAnchoredPosition({60, 30});
        holder->SetLocalScale({2, 2, 1});
        Frame();
        const std::string what = c.space == fx::SimulationSpace::Local ? "local" : "world";
        EXPECT_EQ(At(c.drawnAt.x, c.drawnAt.y), kRed) << what;
        EXPECT_EQ(At(c.clearAt.x, c.clearAt.y), kBlack) << what;
        // Solid to a quarter of its width from the centre, clear past half of it.
        EXPECT_EQ(At(c.drawnAt.x + 4.0f * c.scale, c.drawnAt.y), kRed) << what;
        // The local dot is 40 wide after scaling, so 24 from its centre is past its edge at 20.
        // The world dot stays 20 wide, and 12 is past 10.
        EXPECT_EQ(At(c.drawnAt.x + 12.0f * c.scale, c.drawnAt.y), kBlack) << what;
        // The local case draws at (60, 30), which is just where the world case expects black, so
        // the old holder must be gone and a frame run before the next case.
        Node::Destroy(holder);
        Frame();
    }
}

TEST_F(ParticleGraphicTest, ParticlesNeverCatchRays) {
    Node* node = Rect(canvas, {100, 100}, {0, 0});
    // The live particle covers the point tested below, so a miss cannot be put down to there being
    // nothing at that place.
    Particles(node, 100.0f, {1, 0, 0, 1})->Emit(1);
    const ParticleGraphic* graphic = node->GetComponent<ParticleGraphic>();
    EXPECT_FALSE(graphic->raycastTarget);
    EXPECT_FALSE(graphic->HitLocal({0, 0}));
}

// A reward burst kept in a view as an inactive template node and copied where it is wanted.
struct ParticleWidgetTest : ParticleGraphicTest {
    // Puts the widget's JSON into the widgets list of the inactive RedpacketObj node and builds
    // the view under the canvas. A bad widget ends in a TemplateError instead of a returned node.
    Node* BuildView(const std::string& burstWidget) {
        const std::string text = R"({"name": "Hud", "root": {
            "name": "Root", "rect": {"anchor": "stretch"},
            "children": [
              {"name": "imgRed", "rect": {"size": [40, 40], "pos": [-50, 50]}},
              {"name": "RedpacketObj", "active": false, "rect": {"size": [10, 10]},
               "widgets": [)" + burstWidget +
                                 R"(]}]}})";
        return ViewBuilder::Build(*ViewTemplate::Parse(text, "Hud.json"), canvas);
    }
};

TEST_F(ParticleWidgetTest, ACopyOfTheTemplateNodePlaysItsBurst) {
    // The rate is 0 and looping is off, so the single burst at time 0 is the only source of
    // particles. White over the whole life leaves the red start colour unchanged.
    Node* root = BuildView(R"({"kind": "ParticleSystem", "rate": 0, "duration": 1,
        "looping": false, "bursts": [{"time": 0, "count": 5}], "lifetime": 2, "speed": 0,
        "size": 20, "color": "#FF0000", "maxParticles": 16, "space": "world",
        "colorOverLife": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": "#FFFFFF"}]})");
    Node* burst = root->Find("RedpacketObj");
    Frame();
    // An inactive node must not play, so the template itself has emitted nothing after a frame.
    EXPECT_EQ(burst->GetComponent<fx::ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(At(0, 0), kBlack);

    Node* imgRed = root->Find("imgRed");
    // The template sits at the canvas centre and the copy goes under imgRed at (-50, 50). Red
    // there and black at the centre shows that the copy plays and the template does not.
    Node* copy = ViewBuilder::Instantiate(burst, imgRed);
    copy->SetActive(true);
    Frame();
    Frame();
    auto* ps = copy->GetComponent<fx::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->maxParticles, 16);
    EXPECT_EQ(ps->simulationSpace, fx::SimulationSpace::World);
    EXPECT_EQ(At(-50, 50), kRed);  // drawn where the copy sits, under imgRed
    EXPECT_EQ(At(0, 0), kBlack);
    // This frame alone is as long as the 2 s lifetime, so all five particles die, and without
    // looping no new burst replaces them.
    Frame(2.0);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(At(-50, 50), kBlack);
}

TEST_F(ParticleWidgetTest, BadValuesNameTheNode) {
    struct Case {
        const char* widget;
        const char* mention;
    };
    const Case cases[] = {
        {R"({"kind": "ParticleSystem", "space": "screen"})", "unknown space \"screen\""},
        {R"({"kind": "ParticleSystem", "lifetime": -1})", "cannot be negative"},
        {R"({"kind": "ParticleSystem", "bursts": [{"time": 0}]})", "bad value"},
        {R"({"kind": "ParticleSystem", "colorOverLife": [{"time": 0.8, "color": "#FFFFFF"},
            {"time": 0.2, "color": "#FFFFFF"}]})",
         "increasing order"},
        {R"({"kind": "ParticleSystem", "gravity": [1]})", "expected [x, y]"},
    };
    // If nothing is thrown, the error text stays empty and both searches fail, so a value that is
    // wrongly accepted fails the test too. The message must hold the path of view, root and node
    // as well as the reason.
    for (const Case& c : cases) {
        std::string error;
        try {
            BuildView(c.widget);
        } catch (const TemplateError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("Hud/Root/RedpacketObj"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::ui
