// Loading a large picture (about 400,000 vertices in 10,000 blocks, built by the pictool
// pipeline from a generated drawing) from bytes in memory to a complete SvgHead, against
// liblzma decoding the same file alone. Counters: peak bytes allocated through operator new
// during one load, and allocations per load.
#include <benchmark/benchmark.h>
#include <lzma.h>

#include <chrono>

#include "bench/picture/BenchPicture.h"
#include "bench/support/HeapCounters.h"
#include "game/coloring/PictureReader.h"

namespace {

using benchpicture::BenchFile;

void Describe(benchmark::State& state, const SvgHead& head, std::size_t payload) {
    std::size_t vertices = 0;
    for (const auto& [name, layer] : head.headsDict)
        vertices += layer.verticesV3.size();
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["blocks"] = head.allBlockCount;
    state.counters["payload_MB"] = static_cast<double>(payload) / 1e6;
}

// The floor: liblzma alone, into a buffer allocated once.
bool LzmaAlone(const std::vector<std::uint8_t>& file, std::uint8_t* out, std::size_t size) {
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&s, UINT64_MAX) != LZMA_OK)
        return false;
    s.next_in = file.data();
    s.avail_in = file.size();
    s.next_out = out;
    s.avail_out = size;
    const bool ok = lzma_code(&s, LZMA_FINISH) == LZMA_STREAM_END;
    lzma_end(&s);
    return ok;
}

void BM_LzmaDecodeAlone(benchmark::State& state) {
    const auto& file = BenchFile();
    const std::size_t size = static_cast<std::size_t>(picturebytes::I64(file.data() + 5));
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[size]);
    for (auto _ : state) {
        if (!LzmaAlone(file, out.get(), size))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out[size - 1]);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LzmaDecodeAlone)->Unit(benchmark::kMillisecond);

// Floor and full load taken in turns, so a busy machine slows both alike; the counter
// "ratio" is load time over floor time.
void BM_LoadOverFloor(benchmark::State& state) {
    const auto& file = BenchFile();
    const std::size_t size = static_cast<std::size_t>(picturebytes::I64(file.data() + 5));
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[size]);
    double floorSeconds = 0, loadSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!LzmaAlone(file, out.get(), size))
            state.SkipWithError("decode failed");
        const auto t1 = Clock::now();
        auto head = PictureReader::ReadFile(file);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(head.get());
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["load_ms"] = loadSeconds / n * 1e3;
    state.counters["ratio"] = loadSeconds / floorSeconds;
}
BENCHMARK(BM_LoadOverFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

// Bytes in memory to a complete SvgHead.
void BM_LoadPicture(benchmark::State& state) {
    const auto& file = BenchFile();
    long long peak = 0, allocations = 0;
    std::shared_ptr<SvgHead> head;
    for (auto _ : state) {
        head.reset();
        const long long base = bench::HeapLiveBytes();
        bench::ResetHeapPeak();
        const long long count0 = bench::HeapAllocations();
        head = PictureReader::ReadFile(file);
        peak = bench::HeapPeakBytes() - base;
        allocations = bench::HeapAllocations() - count0;
        benchmark::DoNotOptimize(head.get());
    }
    if (const SvgHead* loaded = head.get()) {
        Describe(state, *loaded, static_cast<std::size_t>(picturebytes::I64(file.data() + 5)));
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond);

// The container step alone: liblzma plus a fresh payload buffer.
void BM_DecompressOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto payload = PictureReader::Decompress(BenchFile());
        benchmark::DoNotOptimize(payload.bytes.get());
    }
}
BENCHMARK(BM_DecompressOnly)->Unit(benchmark::kMillisecond);

// The payload parse alone (the part this code adds over liblzma).
void BM_ReadHeadOnly(benchmark::State& state) {
    const PictureReader::Payload payload = PictureReader::Decompress(BenchFile());
    for (auto _ : state) {
        auto head = PictureReader::ReadHead(payload.View());
        benchmark::DoNotOptimize(head.get());
    }
}
BENCHMARK(BM_ReadHeadOnly)->Unit(benchmark::kMillisecond);

}  // namespace
