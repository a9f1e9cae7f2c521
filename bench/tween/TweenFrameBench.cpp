// A frame with 10,000 live nodes (one component each) and 1,000 running tweens; the target is
// under 1 ms per frame. The tween-only figure isolates the manager's share.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"

namespace {

class Ticker : public engine::Component {
public:
    float phase = 0.0f;

protected:
    void Update() override {
        phase += static_cast<float>(engine::Time::Current().deltaTime);
        if (phase > 1.0f) {
            phase -= 1.0f;
        }
    }
};

constexpr int kNodes = 10000;
constexpr int kTweens = 1000;

// Every tenth node gets an endless yoyo move, so the tweens never finish during the run.
void BuildScene() {
    engine::Node* root = engine::Node::Create("root");
    for (int i = 0; i < kNodes; ++i) {
        engine::Node* n = engine::Node::Create("n", root);
        n->AddComponent<Ticker>();
        if (i % (kNodes / kTweens) == 0) {
            engine::tween::LocalMove(n, {1.0f, 2.0f, 0.0f}, 1.0 + (i % 7) * 0.1)
                ->SetEase(engine::tween::Ease::InOutSine)
                .SetLoops(engine::tween::kInfiniteLoops, engine::tween::LoopType::Yoyo);
        }
    }
}

void BM_FrameWithNodesAndTweens(benchmark::State& state) {
    engine::World world;
    BuildScene();
    engine::FrameLoop& loop = engine::Engine::Current().loop();
    double now = 0.0;
    loop.RunFrameAt(now);
    if (engine::tween::TweenManager::Current().ActiveCount() != kTweens) {
        state.SkipWithError("the tweens did not all start");
        return;
    }
    for (auto _ : state) {
        now += 1.0 / 60.0;
        loop.RunFrameAt(now);
    }
    state.counters["tweens"] =
        static_cast<double>(engine::tween::TweenManager::Current().ActiveCount());
}
BENCHMARK(BM_FrameWithNodesAndTweens)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_TweenManagerUpdate(benchmark::State& state) {
    engine::World world;
    BuildScene();
    engine::tween::TweenManager& manager = engine::tween::TweenManager::Current();
    for (auto _ : state) {
        manager.Update(1.0 / 60.0);
    }
}
BENCHMARK(BM_TweenManagerUpdate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
