// One timer tick over 1,000 tasks; the target is under 50 microseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/utils/Log.h"

namespace {

struct Counter {
    int fired = 0;
    void Fire() { ++fired; }
};

void BM_TimeMgrTick(benchmark::State& state) {
    engine::World world;
    GameLog::Current().echoToStdout = false;
    GameLog::Current().writeToFile = false;
    TimeMgr* timers = TimeMgr::Instance();
    const int count = static_cast<int>(state.range(0));
    std::vector<Counter> counters(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A mix: repeating tasks of 0.02 .. 2 s (some fire every tick), one in ten paused.
        float interval = 0.02f * static_cast<float>(1 + i % 100);
        timers->AddTask(
            interval, true,
            engine::Action::Bind<&Counter::Fire>(&counters[static_cast<std::size_t>(i)]));
        if (i % 10 == 9) {
            timers->PauseTask(
                engine::Action::Bind<&Counter::Fire>(&counters[static_cast<std::size_t>(i)]));
        }
    }
    for (auto _ : state) {
        timers->Tick(0.02);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TimeMgrTick)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One-shot tasks that all come due in the same tick and leave the list.
void BM_TimeMgrTickAllDue(benchmark::State& state) {
    engine::World world;
    GameLog::Current().echoToStdout = false;
    GameLog::Current().writeToFile = false;
    TimeMgr* timers = TimeMgr::Instance();
    const int count = static_cast<int>(state.range(0));
    std::vector<Counter> counters(static_cast<std::size_t>(count));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            timers->AddTask(
                0.0f, false,
                engine::Action::Bind<&Counter::Fire>(&counters[static_cast<std::size_t>(i)]));
        }
        state.ResumeTiming();
        timers->Tick(0.02);
    }
}
BENCHMARK(BM_TimeMgrTickAllDue)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
