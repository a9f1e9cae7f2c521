// A 500-particle system simulated, built into its mesh and drawn every frame, under a canvas
// (the reward burst's case) and in the scene, on a 720 x 1280 screen through the GLES renderer
// (llvmpipe headless); and the building of the canvas mesh alone. Each reports the heap
// allocations and draw calls of one warm frame.
#include <benchmark/benchmark.h>

#include "bench/support/HeapCounters.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/Fx.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "platform/egl/HeadlessGraphics.h"

namespace {

// Compares the per-frame cost of one full particle system in three settings, and times the filling
// of its canvas geometry separately. The frame runs share one fixture that owns the world, the GL
// renderer and a hand-stepped clock; each checks for a GPU, builds its nodes, warms up and only
// then counts. Allocations and draws are summed over the timed loop and turned into per-frame
// averages at the end. The geometry run needs no renderer and works on particles that stand still.
constexpr int kParticles = 500;
constexpr double kStep = 1.0 / 60.0;

// Spread round the node, living long, so the count stays at the maximum once warm.
engine::fx::ParticleSystem* Steady(engine::Node* node, float speed, float size) {
    auto* ps = node->AddComponent<engine::fx::ParticleSystem>();
    ps->maxParticles = kParticles;
    // Comes to 1,000 particles a second, so the 500 places fill in about half a second, well
    // inside the two seconds of warm-up (120 frames of 1/60 s).
    ps->emissionRate = 2.0f * kParticles;
    ps->startLifetime = 30.0f;
    ps->startSpeed = speed;
    ps->spreadDegrees = 180.0f;
    ps->startSize = size;
    ps->angularVelocity = 90.0f;
    ps->colorOverLifetime = {{0.0f, {1, 0.3f, 0.2f, 1}}, {1.0f, {1, 0.9f, 0.3f, 0}}};
    return ps;
}

// Members are destroyed in reverse order, so the graphics go before the world; the destructor body
// runs ahead of both.
struct Scene {
    engine::World world;
    platform::HeadlessGraphics graphics;
    double now = 0.0;

    Scene() {
        engine::RenderSystem& render = engine::RenderSystem::Current();
        render.SetRenderer(&graphics.GetRenderer());
        render.SetScreenSize(720, 1280);
        engine::Node* eye = engine::Node::Create("camera");
        eye->SetLocalPosition({0, 0, -10});
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 640.0f;
    }
    // Detaches the renderer while it still exists; otherwise the render system would keep a
    // pointer to a destroyed object while the world is torn down.
    ~Scene() { engine::RenderSystem::Current().SetRenderer(nullptr); }

    // The clock moves on before the frame runs, and warm-up and timed frames share it, so time
    // continues without a jump when the measuring starts.
    void Frame() { engine::Engine::Current().loop().RunFrameAt(now += kStep); }
    void WarmUp() {
        for (int i = 0; i < 120; ++i) {
            Frame();
        }
    }
    // SkipWithError only marks the run as failed and does not leave the function, so the caller
    // has to return at once when this gives false.
    bool Ok(benchmark::State& state) {
        if (!graphics.HasGpu()) {
            state.SkipWithError("no GLES 3 context");
            return false;
        }
        return true;
    }
};

// Takes totals over the whole timed loop: kAvgIterations divides them by the iteration count, so
// 300 draws in 100 iterations show as 3. The particle count is a single reading taken after the
// last frame.
void Report(benchmark::State& state, const Scene& scene, const engine::fx::ParticleSystem& ps,
            long long allocations, std::uint64_t draws) {
    (void)scene;
    state.counters["particles"] = ps.particleCount();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["draws/frame"] =
        benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
}

void BM_CanvasBurstFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ok(state)) {
        return;
    }
    engine::Node* canvas = engine::Node::Create("canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Node* node = engine::Node::Create("burst", canvas);
    engine::ui::RectTransform::Ensure(node);
    engine::fx::ParticleSystem* ps = Steady(node, 150.0f, 24.0f);
    node->AddComponent<engine::ui::ParticleGraphic>();
    scene.WarmUp();
    long long allocations = 0;
    std::uint64_t draws = 0;
    for (auto _ : state) {
        const long long before = bench::HeapAllocations();
        scene.Frame();
        allocations += bench::HeapAllocations() - before;
        // This figure already covers one frame, so it is added as it stands, without a reading
        // from before the frame.
        draws += engine::ui::UISystem::Current().drawCallsLastFrame();
    }
    Report(state, scene, *ps, allocations, draws);
}
BENCHMARK(BM_CanvasBurstFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneParticlesFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ok(state)) {
        return;
    }
    engine::Node* node = engine::Node::Create("fx");
    engine::fx::ParticleSystem* ps = Steady(node, 150.0f, 24.0f);
    node->AddComponent<engine::fx::ParticleRenderer>();
    scene.WarmUp();
    long long allocations = 0;
    std::uint64_t draws = 0;
    platform::Renderer& renderer = scene.graphics.GetRenderer();
    for (auto _ : state) {
        const long long before = bench::HeapAllocations();
        // The renderer's count keeps running across frames, warm-up included, so each frame's
        // share is the difference between two readings.
        const std::uint64_t drawsBefore = renderer.Stats().drawCalls;
        scene.Frame();
        allocations += bench::HeapAllocations() - before;
        draws += renderer.Stats().drawCalls - drawsBefore;
    }
    Report(state, scene, *ps, allocations, draws);
}
BENCHMARK(BM_SceneParticlesFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the burst's node hidden: what the frame costs without particles.
void BM_CanvasFrameWithoutBurst(benchmark::State& state) {
    Scene scene;
    if (!scene.Ok(state)) {
        return;
    }
    engine::Node* canvas = engine::Node::Create("canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Node* node = engine::Node::Create("burst", canvas);
    engine::ui::RectTransform::Ensure(node);
    engine::fx::ParticleSystem* ps = Steady(node, 150.0f, 24.0f);
    node->AddComponent<engine::ui::ParticleGraphic>();
    scene.WarmUp();
    // Hidden only after the warm-up, so this run starts from the same state as the visible one;
    // the extra frame then takes the change in before any counting.
    node->SetActive(false);
    scene.Frame();
    long long allocations = 0;
    std::uint64_t draws = 0;
    for (auto _ : state) {
        const long long before = bench::HeapAllocations();
        scene.Frame();
        allocations += bench::HeapAllocations() - before;
        draws += engine::ui::UISystem::Current().drawCallsLastFrame();
    }
    Report(state, scene, *ps, allocations, draws);
}
BENCHMARK(BM_CanvasFrameWithoutBurst)->Unit(benchmark::kMicrosecond);

// The quads alone: what the canvas graphic adds to a frame on the CPU.
void BM_CanvasBurstBuild(benchmark::State& state) {
    engine::World world;
    engine::Node* canvas = engine::Node::Create("canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Node* node = engine::Node::Create("burst", canvas);
    engine::ui::RectTransform::Ensure(node);
    engine::fx::ParticleSystem* ps = Steady(node, 150.0f, 24.0f);
    auto* graphic = node->AddComponent<engine::ui::ParticleGraphic>();
    // One simulated second at 1,000 particles a second is more than the 500 places need. No frame
    // runs afterwards, so each iteration builds from the same particles.
    ps->Simulate(1.0);
    engine::ui::UIGeometry geometry;
    // A first fill outside the timing, so the geometry's initial growth is not counted against the
    // loop.
    graphic->Populate(geometry);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::HeapAllocations();
        geometry.Clear();
        graphic->Populate(geometry);
        allocations += bench::HeapAllocations() - before;
        benchmark::DoNotOptimize(geometry.vertices.data());
    }
    state.counters["particles"] = ps->particleCount();
    // A frame here means one clear and refill of the geometry, not an engine frame.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CanvasBurstBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
