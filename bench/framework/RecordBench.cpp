// Reading and writing a server list of 1,000 records, and formatting amounts; the target for the
// list is under 5 ms each way (a start-up answer must not cost a frame budget several times).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/framework/json/Record.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/SceneList.h"

namespace {

std::vector<SceneList> MakeList(int count) {
    std::vector<SceneList> list(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& s = list[static_cast<std::size_t>(i)];
        s.sceneDesc = "每日红包 " + std::to_string(i);
        s.sceneCode = i % 3 == 0 ? "real_withdrawal" : "withdrawal_" + std::to_string(i);
        s.sceneName = "scene";
        s.prizeType = "cash";
        s.sceneId = std::to_string(1000 + i);
        s.id = std::to_string(i);
        s.ratio = "0.5";
        s.qualifyNum = i;
    }
    return list;
}

void BM_RecordListFromText(benchmark::State& state) {
    // Upper-case member names take the slower, case-insensitive lookup.
    std::string text = RecordToText(MakeList(static_cast<int>(state.range(0))));
    if (state.range(1) != 0) {
        for (std::size_t at = text.find("\"sceneCode\""); at != std::string::npos;
             at = text.find("\"sceneCode\"", at + 1)) {
            text.replace(at, 11, "\"SCENECODE\"");
        }
    }
    for (auto _ : state) {
        auto list = RecordFromText<std::vector<SceneList>>(text);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RecordListFromText)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

void BM_RecordListToText(benchmark::State& state) {
    auto list = MakeList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto text = RecordToText(list);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_RecordListToText)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FormatAmount(benchmark::State& state) {
    double amount = 1234.5678;
    for (auto _ : state) {
        auto text = Format("{0:N2}元", amount);
        benchmark::DoNotOptimize(text);
        amount += 0.01;
    }
}
BENCHMARK(BM_FormatAmount);

}  // namespace
