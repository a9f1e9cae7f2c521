// A 720 x 1280, 30 fps clip played as the window host plays it (no lockstep): each iteration is
// one video frame on the main thread: the player takes the newest due frame (a buffer swap),
// and the texture is uploaded to the GLES renderer (llvmpipe here) and finished. The worker's
// decoding time per frame is reported as a counter. The wait for the worker to have the next
// frame ready is outside the timing: the main thread never waits for it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/ffmpeg/FfmpegVideoCodec.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

std::vector<std::uint8_t> Clip() {
    std::ifstream in(std::string(GAME_SOURCE_ROOT) + "/assets/guide/softboot/clip2.mp4",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_VideoFrame_MainThread(benchmark::State& state) {
    platform::HeadlessGraphics graphics;
    if (!graphics.HasGpu()) {
        state.SkipWithError(graphics.Reason().c_str());
        return;
    }
    engine::World world;
    engine::RenderSystem& render = engine::RenderSystem::Current();
    render.SetRenderer(&graphics.GetRenderer());
    static const platform::FfmpegVideoCodec codec;
    auto& backend = engine::video::VideoBackend::Current();
    backend.codec = &codec;
    backend.lockstep = false;
    auto* player = engine::Node::Create("clip")->AddComponent<engine::video::VideoPlayer>();
    if (!player->Open(Clip(), "clip2")) {
        state.SkipWithError(player->error().c_str());
        return;
    }
    while (!player->isPrepared()) {
        player->Advance(0.0);
        std::this_thread::yield();
    }
    player->texture()->Sync(render.gpu());
    graphics.GetRenderer().Finish();
    std::int64_t shown = player->framesShown();
    for (auto _ : state) {
        state.PauseTiming();
        // Until the worker has the next frame queued (the decoder runs ahead of playback).
        while (player->worker()->queued() == 0) {
            std::this_thread::yield();
        }
        state.ResumeTiming();
        player->Advance(kFrame);
        player->texture()->Sync(render.gpu());
        graphics.GetRenderer().Finish();
    }
    shown = player->framesShown() - shown;
    const auto* worker = player->worker();
    state.counters["frames_shown"] = static_cast<double>(shown);
    state.counters["decode_ms_per_frame"] =
        worker->decodeSeconds() * 1000.0 / static_cast<double>(worker->framesDecoded());
    render.SetRenderer(nullptr);
}
BENCHMARK(BM_VideoFrame_MainThread)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
