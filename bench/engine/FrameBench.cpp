// One frame of the engine with many live nodes; the target is under 1 ms for 10,000.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Core.h"

namespace {

// Times a whole engine frame over a flat tree of children under one root, each child carrying one
// component. The first run's components only advance a number of their own; the second's also
// shift their node and read its world position back. Both step the loop by hand with a clock of
// 1/60 s a frame, after one untimed frame at time zero.
class Mover : public engine::Component {
public:
    float phase = 0.0f;

protected:
    void Update() override {
        phase += static_cast<float>(engine::Time::Current().deltaTime);
        // A single subtraction is enough for steps of up to one second: 0.99 + 0.0167 gives
        // 1.0067, which wraps to 0.0067.
        if (phase > 1.0f) {
            phase -= 1.0f;
        }
    }
};

void BM_FrameWithNodes(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    engine::Node* root = engine::Node::Create("root");
    for (int i = 0; i < count; ++i) {
        engine::Node* n = engine::Node::Create("n" + std::to_string(i), root);
        n->AddComponent<Mover>();
    }
    engine::FrameLoop& loop = engine::Engine::Current().loop();
    double now = 0.0;
    loop.RunFrameAt(now);  // Start runs here
    for (auto _ : state) {
        now += 1.0 / 60.0;
        loop.RunFrameAt(now);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithNodes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with every node also moving, so world matrices are rebuilt on read.
class Orbit : public engine::Component {
protected:
    void Update() override {
        engine::Vector3 p = node()->localPosition();
        p.x += 0.001f;
        node()->SetLocalPosition(p);
        // The read follows the move, so the rebuild falls inside the timed frame; DoNotOptimize
        // keeps the unused result from being dropped.
        benchmark::DoNotOptimize(node()->position());
    }
};

void BM_FrameWithMovingNodes(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    engine::Node* root = engine::Node::Create("root");
    for (int i = 0; i < count; ++i) {
        engine::Node::Create("n", root)->AddComponent<Orbit>();
    }
    engine::FrameLoop& loop = engine::Engine::Current().loop();
    double now = 0.0;
    loop.RunFrameAt(now);
    for (auto _ : state) {
        now += 1.0 / 60.0;
        loop.RunFrameAt(now);
    }
}
BENCHMARK(BM_FrameWithMovingNodes)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
