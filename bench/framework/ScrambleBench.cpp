// Scrambling and unscrambling a 64 KB save file, as the autosave does every few seconds; the
// target is under 2 ms for the round trip.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "game/framework/utils/CChangeStr.h"

namespace {

void BM_ScrambleRoundTrip(benchmark::State& state) {
    engine::World world;
    std::string text;
    while (text.size() < 64 * 1024) {
        text += R"({"name":"画作","progress":42,"colors":[1,2,3,4,5,6,7,8]},)";
    }
    for (auto _ : state) {
        auto back = CChangeStr::jje(CChangeStr::jja(text, 0x27), 0x27);
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ScrambleRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
