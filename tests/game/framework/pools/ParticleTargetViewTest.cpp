#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UI.h"
#include "game/framework/pools/ParticleTarget.h"
#include "platform/egl/HeadlessGraphics.h"

namespace {

using engine::Node;
using engine::Vector3;
using engine::fx::ParticleSystem;
using engine::ui::ViewBuilder;

// The reward burst as the HUD uses it: a copy of the view's template node made under the
// balance icon at the screen centre, its particles aimed at the icon. A 200 x 200 screen, one
// canvas unit per pixel, origin at the centre.
TEST(ParticleTargetViewTest, ACopiedBurstUnderAUiNodeFliesIntoIt) {
    engine::World world;
    platform::HeadlessGraphics graphics;
    engine::RenderSystem& render = engine::RenderSystem::Current();
    const bool drawn = graphics.HasGpu();
    if (drawn) {
        render.SetRenderer(&graphics.GetRenderer());
    }
    render.SetScreenSize(200, 200);
    auto* camera = Node::Create("camera")->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->backgroundColor = engine::Color::Black();
    Node* canvas = Node::Create("canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    const std::string view = R"({"name": "Hud", "root": {
        "name": "Root", "rect": {"anchor": "stretch"},
        "children": [
          {"name": "imgRed", "rect": {"size": [40, 40], "pos": [-60, 60]}},
          {"name": "RedpacketObj", "active": false,
           "widgets": [{"kind": "ParticleSystem", "rate": 0, "looping": false, "duration": 1,
                        "bursts": [{"time": 0, "count": 12}], "lifetime": 5, "speed": 40,
                        "spread": 180, "size": 16, "color": "#FF0000", "maxParticles": 12}]}]}})";
    Node* root = ViewBuilder::Build(*engine::ui::ViewTemplate::Parse(view, "Hud.json"), canvas);
    Node* imgRed = root->Find("imgRed");

    engine::FrameLoop& loop = engine::Engine::Current().loop();
    double now = 0.0;
    loop.RunFrameAt(now);
    Node* burst = ViewBuilder::Instantiate(root->Find("RedpacketObj"), imgRed);
    burst->SetPosition(canvas->TransformPoint({0, 0, 0}));  // the screen centre
    burst->SetActive(true);
    auto* target = burst->AddComponent<ParticleTarget>();
    target->targetTransform = imgRed;
    target->delaytime = 0.5f;
    target->speed = 1.0f;
    auto* ps = burst->GetComponent<ParticleSystem>();

    // Mean distance of the particles from the icon's origin, in canvas units.
    const auto spread = [&] {
        const Vector3 icon = imgRed->position();
        float sum = 0.0f;
        for (const engine::fx::Particle& p : ps->particles()) {
            sum += (ps->SimulationToWorld().MultiplyPoint3x4(p.position) - icon).Magnitude();
        }
        return ps->particleCount() > 0 ? sum / static_cast<float>(ps->particleCount()) : -1.0f;
    };
    const auto pixel = [&](int x, int y) {
        const auto shot = render.ReadScreen();
        const auto i =
            (static_cast<std::size_t>(100 - y) * 200 + static_cast<std::size_t>(100 + x)) * 4;
        return engine::Color32{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], 255};
    };
    const engine::Color32 red{255, 0, 0, 255};
    const engine::Color32 black{0, 0, 0, 255};

    for (int i = 0; i < 10; ++i) {
        loop.RunFrameAt(now += 0.02);
    }
    ASSERT_EQ(ps->particleCount(), 12);
    const float before = spread();
    EXPECT_GT(before, 70.0f);  // still round the centre, about 85 units from the icon
    if (drawn) {
        EXPECT_EQ(pixel(-60, 60), black);
    }
    float last = before;
    for (int i = 0; i < 60; ++i) {  // past the delay, pulled in a little more every frame
        loop.RunFrameAt(now += 0.02);
        if (now > 0.55) {
            EXPECT_LT(spread(), last) << "at " << now;
        }
        last = spread();
    }
    for (int i = 0; i < 30; ++i) {
        loop.RunFrameAt(now += 0.02);
    }
    EXPECT_LT(spread(), 0.01f);  // all on the icon
    EXPECT_EQ(ps->particleCount(), 12);
    if (drawn) {
        EXPECT_EQ(pixel(-60, 60), red);
        EXPECT_EQ(pixel(0, 0), black);
        render.SetRenderer(nullptr);
    }
}

}  // namespace
