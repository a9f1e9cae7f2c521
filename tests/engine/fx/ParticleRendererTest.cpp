/*
 * Draws particle systems off screen and reads pixels back to check shape, colour, rotation,
 * batching and simulation space. The fixture joins a World, a headless graphics context and an
 * orthographic camera; a test sets up a system with Still, advances time with Frame and compares
 * pixels through At. Emission is driven by hand or by a burst, so the number and place of the dots
 * are known.
 */
#include "engine/fx/ParticleRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "platform/egl/HeadlessGraphics.h"

namespace engine::fx {
namespace {

// Particle systems in a scene drawn on llvmpipe: a 100 x 100 screen seeing 10 x 10 units, so
// one unit is ten pixels and the world origin is pixel (50, 50).
class ParticleRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics.HasGpu()) {
            // Leaves SetUp and skips the test body where there is no graphics context. TearDown
            // still runs, which is harmless as it just clears the renderer.
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        render.SetRenderer(&graphics.GetRenderer());
        render.SetScreenSize(100, 100);
        Node* eye = Node::Create("camera");
        eye->SetLocalPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->backgroundColor = Color::Black();
    }
    // The graphics member is destroyed before the World, so the render system must let go of its
    // renderer first.
    void TearDown() override { render.SetRenderer(nullptr); }

    // A system that emits nothing by itself and whose particles stand still for a long life.
    ParticleSystem* Still(Node* at, Color color, float size = 1.0f) {
        auto* ps = at->AddComponent<ParticleSystem>();
        ps->emissionRate = 0.0f;
        ps->startSpeed = 0.0f;
        ps->startLifetime = 100.0f;
        ps->startSize = size;
        ps->startColor = color;
        at->AddComponent<ParticleRenderer>();
        return ps;
    }
    static void MoveParticles(ParticleSystem* ps, const std::vector<Vector3>& to) {
        // Sized to the target points, so n cannot exceed their number and the loop stays inside
        // both lists.
        std::vector<Particle> buffer(to.size());
        const int n = ps->GetParticles(buffer);
        for (int i = 0; i < n; ++i) {
            buffer[static_cast<std::size_t>(i)].position = to[static_cast<std::size_t>(i)];
        }
        ps->SetParticles(buffer, n);
    }
    // Adds the step before the call, so the loop receives the new absolute time.
    void Frame(double dt = 0.02) { Engine::Current().loop().RunFrameAt(time += dt); }
    // The pixel at a world point.
    Color32 At(float x, float y) {
        const platform::Image shot = render.ReadScreen();
        // World y points up while rows count down from the top, hence the minus. (3,-2) becomes
        // column 80, row 70, and byte (70 * 100 + 80) * 4 = 28320. Points must lie less than 5
        // units from the centre on each axis. Alpha is set to 255, so just the colour is compared.
        const int px = 50 + static_cast<int>(x * 10.0f);
        const int py = 50 - static_cast<int>(y * 10.0f);
        const std::size_t i =
            (static_cast<std::size_t>(py) * 100 + static_cast<std::size_t>(px)) * 4;
        return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], 255};
    }
    // The counter keeps growing, so callers compare two readings.
    std::uint64_t DrawCalls() { return graphics.GetRenderer().Stats().drawCalls; }

    // Members are built in this order: the World must exist before RenderSystem::Current() is
    // asked for below.
    World world;
    platform::HeadlessGraphics graphics;
    RenderSystem& render = RenderSystem::Current();
    double time = 0.0;
};

const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};

TEST_F(ParticleRendererTest, ABurstDrawsItsParticlesAndNothingElse) {
    ParticleSystem* ps = Still(Node::Create("fx"), Color{1, 0, 0, 1});
    ps->bursts = {{0.0, 3}};
    Frame();  // the first frame has no time step
    Frame();
    ASSERT_EQ(ps->particleCount(), 3);
    MoveParticles(ps, {{-3, 0, 0}, {0, 2, 0}, {3, -2, 0}});
    Frame();
    // Each is a dot one unit across: solid at its centre and a little way out, clear beyond.
    for (const Vector3& p : {Vector3{-3, 0, 0}, Vector3{0, 2, 0}, Vector3{3, -2, 0}}) {
        EXPECT_EQ(At(p.x, p.y), kRed) << p.x << ", " << p.y;
        EXPECT_EQ(At(p.x + 0.1f, p.y - 0.1f), kRed) << p.x << ", " << p.y;
        // The dot has a radius of 0.5 units, or five pixels, so a point 0.7 units away lies
        // outside it.
        EXPECT_EQ(At(p.x + 0.7f, p.y), kBlack) << p.x << ", " << p.y;
        EXPECT_EQ(At(p.x, p.y + 0.7f), kBlack) << p.x << ", " << p.y;
    }
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(At(-4, 4), kBlack);
}

TEST_F(ParticleRendererTest, ColourFollowsTheParticlesAge) {
    ParticleSystem* ps = Still(Node::Create("fx"), Color::White());
    // With a lifetime of one second, a particle's age in seconds is also its position along the
    // colour keys.
    ps->startLifetime = 1.0f;
    ps->colorOverLifetime = {{0.0f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1.0f, {0, 0, 1, 1}}};
    Frame();  // the first frame has no time step
    ps->Emit(1);
    struct Case {
        double age;
        Color32 expected;
    };
    // Between keys the colour is mixed linearly. Age 0.1 is a fifth of the way from red to green:
    // 0.8 * 255 = 204 and 0.2 * 255 = 51. Age 0.8 is three fifths of the way from green to blue,
    // giving 102 and 153.
    const Case cases[] = {
        {0.1, {204, 51, 0, 255}},
        {0.5, {0, 255, 0, 255}},
        {0.8, {0, 102, 153, 255}},
    };
    double age = 0.0;
    for (const Case& c : cases) {
        // The small margin keeps rounding in the summed steps from adding one frame too many.
        while (age + 1e-9 < c.age) {
            Frame(0.02);
            age += 0.02;
        }
        const Color32 seen = At(0, 0);
        EXPECT_NEAR(seen.r, c.expected.r, 4) << "age " << c.age;
        EXPECT_NEAR(seen.g, c.expected.g, 4) << "age " << c.age;
        EXPECT_NEAR(seen.b, c.expected.b, 4) << "age " << c.age;
    }
    Frame(0.3);  // past its lifetime
    EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(ParticleRendererTest, SpritesTurnWithTheParticle) {
    // Left half opaque white, right half clear: which side shows tells the turn.
    auto half = std::make_shared<Texture>(8, 8);
    // Point filtering keeps the opaque and clear halves from blending where they meet.
    half->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            half->SetPixel(x, y, {255, 255, 255, 255});
        }
    }
    half->Apply();
    struct Case {
        float rotation;
        Vector2 shown;  // a point on the opaque half; its mirror through the centre is clear
    };
    // Positive angles turn counter-clockwise: at 90 degrees the opaque point (-0.5, 0) moves to
    // (0, -0.5).
    for (const Case c :
         {Case{0.0f, {-0.5f, 0}}, Case{90.0f, {0, -0.5f}}, Case{180.0f, {0.5f, 0}}}) {
        Node* node = Node::Create("fx");
        ParticleSystem* ps = Still(node, {1, 0, 0, 1}, 2.0f);
        node->GetComponent<ParticleRenderer>()->SetSprite(half);
        ps->startRotation = c.rotation;
        ps->Emit(1);
        Frame();
        EXPECT_EQ(At(c.shown.x, c.shown.y), kRed) << c.rotation;
        EXPECT_EQ(At(-c.shown.x, -c.shown.y), kBlack) << c.rotation;
        Node::Destroy(node);
        // Lets the deferred destruction happen, so this sprite is not drawn over the next case.
        Frame();
    }
}

TEST_F(ParticleRendererTest, OneDrawCallPerSystemAndNoneWhenEmpty) {
    ParticleSystem* a = Still(Node::Create("a"), Color{1, 0, 0, 1}, 0.2f);
    ParticleSystem* b = Still(Node::Create("b"), Color{0, 1, 0, 1}, 0.2f);
    a->Emit(200);
    b->Emit(150);
    Frame();
    std::uint64_t before = DrawCalls();
    // The difference covers this single frame: 350 particles in two systems cost two calls, so the
    // count follows the systems and not the particles.
    Frame();
    EXPECT_EQ(DrawCalls() - before, 2u);
    a->Clear();
    b->Clear();
    before = DrawCalls();
    Frame();
    EXPECT_EQ(DrawCalls() - before, 0u);
}

TEST_F(ParticleRendererTest, LocalParticlesMoveWithTheirNodeWorldOnesStayPut) {
    struct Case {
        SimulationSpace space;
        float drawnAtX;
    };
    for (const Case c : {Case{SimulationSpace::Local, 3.0f}, Case{SimulationSpace::World, 0.0f}}) {
        Node* node = Node::Create("fx");
        ParticleSystem* ps = Still(node, Color{1, 0, 0, 1});
        ps->simulationSpace = c.space;
        ps->Emit(1);  // at the node, at the origin
        // Moved after emitting: a local particle is carried along to x = 3, while a world one
        // stays at 0. The second check makes sure that the other place is empty.
        node->SetLocalPosition({3, 0, 0});
        Frame();
        EXPECT_EQ(At(c.drawnAtX, 0), kRed) << static_cast<int>(c.space);
        EXPECT_EQ(At(3.0f - c.drawnAtX, 0), kBlack) << static_cast<int>(c.space);
        Node::Destroy(node);
        Frame();
    }
}

}  // namespace
}  // namespace engine::fx
