// The picture scene at full size: a generated picture of 10,000 blocks of 40 vertices each
// (400,000 vertices) and a sample from the catalogue. Measured: the scene build, one frame of
// the piece routine, a tap painting 1,000 blocks with the upload of the second texture channel
// (on a real GL context when one can be had), a long-press query against 10,000 pieces, and a
// whole engine frame with 10,000 pieces alive (null renderer: engine and game code only).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "bench/support/HeapCounters.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/coloring/PictureReader.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/utils/Log.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/headless/HeadlessHost.h"

namespace {

constexpr int kSide = 100;          // blocks per row and column
constexpr int kBlockVertices = 40;  // a wobbly 40-gon per block

// 10,000 fan-triangulated 40-gons in one block layer, `colours` colours in runs of equal size.
std::shared_ptr<SvgHead> LargePicture(int colours) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> wobble(0.75f, 1.0f);
    auto head = std::make_shared<SvgHead>();
    head->svgSize = {1024, 1024};
    SvgHeadInfo info;
    info.headName = "blocks";
    info.headType = 1;
    info.allNum = kSide * kSide;
    const float cell = 10.24f / kSide;
    for (int b = 0; b < kSide * kSide; ++b) {
        const float cx = (static_cast<float>(b % kSide) + 0.5f) * cell;
        const float cy = (static_cast<float>(b / kSide) + 0.5f) * cell;
        const int base = static_cast<int>(info.verticesV3.size());
        for (int k = 0; k < kBlockVertices; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kBlockVertices;
            const float r = cell * 0.45f * wobble(rng);
            info.verticesV3.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
            info.uvs.push_back({(cx + r * std::cos(a)) / 10.24f, (cy + r * std::sin(a)) / 10.24f});
        }
        for (int k = 1; k + 1 < kBlockVertices; ++k) {
            info.indicesInt.insert(info.indicesInt.end(), {base, base + k, base + k + 1});
        }
        const int colour = b * colours / (kSide * kSide);
        info.blockColor.push_back(
            {static_cast<float>(colour) / static_cast<float>(colours), 0.4f, 0.6f, 1.0f});
        info.blockVertices.push_back(kBlockVertices);
        info.blockIndices.push_back(3 * (kBlockVertices - 2));
        info.txtPos.push_back({cx, cy, 0});
        info.txtSize.push_back({cell * 0.6f, cell * 0.3f});
    }
    head->heads = {"blocks"};
    head->blocks = {"blocks"};
    head->headsDict["blocks"] = std::move(info);
    head->allBlockCount = kSide * kSide;
    return head;
}

std::shared_ptr<SvgHead> CataloguePicture() {
    std::ifstream in(std::string(GAME_SOURCE_ROOT) + "/assets/catalogue/pictures/m002.jvg",
                     std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return PictureReader::ReadFile(bytes);
}

std::shared_ptr<SvgHead> Copy(const std::shared_ptr<SvgHead>& head) {
    return std::make_shared<SvgHead>(*head);
}

std::size_t Vertices(const SvgHead& head) {
    std::size_t n = 0;
    for (const auto& [name, layer] : head.headsDict)
        n += layer.verticesV3.size();
    return n;
}

// A World with the headless host, a camera and a PaintRoot.
struct Stage {
    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    engine::Camera* camera = nullptr;
    PaintRoot* paint = nullptr;

    Stage() {
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        engine::AppPaths::Current().dataDirectory = "bench-coloring-data";
        engine::Node* cam = engine::Node::Create("camera");
        cam->SetLocalPosition({0, 0, -12});
        camera = cam->AddComponent<engine::Camera>();
        paint = engine::Node::Create("PaintRoot")->AddComponent<PaintRoot>();
        paint->SetCamera(camera);
        // Sound is the audio manager's cost (and the fill clip is not among the samples).
        AudioMgr::Instance()->pauceSoundEffectAll = true;
    }
    void BuildAll(std::shared_ptr<SvgHead> head) {
        paint->CallbackLoadXML(std::move(head));
        paint->CheckSizeText(1.0f);
        paint->BeginLoadPiece();
        while (!paint->loadPiece.empty()) {
            host.RunFrames(1);
        }
        host.RunFrames(1);
    }
};

// Picture after picture in one World, as the game builds them: the previous scene is cleared
// (and its objects freed) outside the timing; the scene keeps its buffers for the next one, so
// scene_bytes_per_vertex (the heap's growth over the build) counts only what it could not reuse.
void SceneBuild(benchmark::State& state, const std::shared_ptr<SvgHead>& source) {
    Stage stage;
    double bytesPerVertex = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto head = Copy(source);
        const long long before = bench::HeapLiveBytes();
        state.ResumeTiming();
        stage.paint->CallbackLoadXML(head);
        state.PauseTiming();
        bytesPerVertex = static_cast<double>(bench::HeapLiveBytes() - before) /
                         static_cast<double>(Vertices(*source));
        stage.paint->Clear();
        stage.host.RunFrames(1);
        state.ResumeTiming();
    }
    state.counters["vertices"] = static_cast<double>(Vertices(*source));
    state.counters["scene_bytes_per_vertex"] = bytesPerVertex;
}

void BM_SceneBuild_Large(benchmark::State& state) {
    static const auto source = LargePicture(16);
    SceneBuild(state, source);
}
BENCHMARK(BM_SceneBuild_Large)->Unit(benchmark::kMillisecond);

// The first picture of a run: a fresh World, so every page of the scene is new to the process.
void BM_SceneBuild_LargeFirstPicture(benchmark::State& state) {
    static const auto source = LargePicture(16);
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>();
        auto head = Copy(source);
        state.ResumeTiming();
        stage->paint->CallbackLoadXML(head);
        state.PauseTiming();
        stage->paint->Clear();
        stage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneBuild_LargeFirstPicture)->Unit(benchmark::kMillisecond);

void BM_SceneBuild_Catalogue(benchmark::State& state) {
    static const auto source = CataloguePicture();
    SceneBuild(state, source);
}
BENCHMARK(BM_SceneBuild_Catalogue)->Unit(benchmark::kMillisecond);

// One frame of the piece routine (100 or 101 pieces), frames counted as iterations.
void BM_PieceRoutineFrame(benchmark::State& state) {
    static const auto source = LargePicture(16);
    std::unique_ptr<Stage> stage;
    for (auto _ : state) {
        if (!stage || stage->paint->loadPiece.empty()) {
            state.PauseTiming();
            stage.reset();
            stage = std::make_unique<Stage>();
            stage->paint->CallbackLoadXML(Copy(source));
            stage->paint->BeginLoadPiece();
            stage->host.RunFrames(2);
            state.ResumeTiming();
        }
        stage->host.RunFrames(1);
    }
}
BENCHMARK(BM_PieceRoutineFrame)->Unit(benchmark::kMicrosecond);

// A tap that paints 1,000 blocks of one colour: the painting calls alone (null renderer).
void BM_Tap1000Blocks(benchmark::State& state) {
    static const auto source = LargePicture(4);  // 2,500 blocks per colour
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>();
        stage->BuildAll(Copy(source));
        stage->paint->showGroup(0);
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            stage->paint->PaintAuto();
        }
        stage->paint->FlushLabels();
        state.PauseTiming();
        stage->paint->Clear();
        stage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Tap1000Blocks)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same tap followed by the frame's sync of the layer mesh on a GL context: the painted
// flags of all 1,000 blocks reach the GPU in one upload of the second texture channel.
void BM_Tap1000BlocksWithUpload(benchmark::State& state) {
    static const auto source = LargePicture(4);
    platform::HeadlessGraphics graphics;
    std::int64_t uploads = 0;
    std::uint64_t uploadedBytes = 0;
    std::int64_t taps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>();
        engine::RenderSystem& render = engine::RenderSystem::Current();
        stage->BuildAll(Copy(source));
        stage->paint->showGroup(0);
        engine::Mesh& mesh = *stage->paint->layerScenes().front().meshShow;
        mesh.Sync(render.gpu());  // null renderer so far: nothing sent
        render.SetRenderer(&graphics.GetRenderer());
        mesh.Sync(render.gpu());  // the whole mesh, once
        for (engine::Camera* camera : render.cameras()) {
            camera->cullingMask = 0;
        }
        render.RenderFrame();  // a new frame: the next sync sends what changed
        const std::uint64_t before = mesh.uploadCount();
        const std::uint64_t bytesBefore = graphics.GetRenderer().Stats().uploadedBytes;
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            stage->paint->PaintAuto();
        }
        stage->paint->FlushLabels();
        mesh.Sync(render.gpu());
        state.PauseTiming();
        uploads += static_cast<std::int64_t>(mesh.uploadCount() - before);
        uploadedBytes += graphics.GetRenderer().Stats().uploadedBytes - bytesBefore;
        ++taps;
        stage->paint->Clear();
        render.SetRenderer(nullptr);
        stage.reset();
        state.ResumeTiming();
    }
    state.counters["layer_uploads_per_tap"] =
        static_cast<double>(uploads) / static_cast<double>(std::max<std::int64_t>(taps, 1));
    state.counters["layer_upload_kB_per_tap"] =
        static_cast<double>(uploadedBytes) / 1e3 /
        static_cast<double>(std::max<std::int64_t>(taps, 1));
    state.counters["gpu"] = graphics.HasGpu() ? 1 : 0;
}
BENCHMARK(BM_Tap1000BlocksWithUpload)->Unit(benchmark::kMillisecond)->Iterations(20);

// The long press against 10,000 pieces of other colours, at random screen points.
void BM_LongPressQuery(benchmark::State& state) {
    static const auto source = LargePicture(16);
    Stage stage;
    stage.BuildAll(Copy(source));
    stage.paint->showGroup(0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(40, 1400), y(560, 2000);
    for (auto _ : state) {
        stage.paint->longclickCheck({x(rng), y(rng), 0});
    }
    state.counters["pieces"] = static_cast<double>(stage.paint->paintDictByNo.size());
    state.counters["index_MB"] = static_cast<double>(stage.paint->pieceIndex().MemoryBytes()) / 1e6;
}
BENCHMARK(BM_LongPressQuery)->Unit(benchmark::kMicrosecond);

// A whole frame (engine and game code, null renderer) with 10,000 pieces alive.
void BM_FrameWith10000Pieces(benchmark::State& state) {
    static const auto source = LargePicture(16);
    Stage stage;
    stage.BuildAll(Copy(source));
    stage.paint->showGroup(3);
    for (auto _ : state) {
        stage.host.RunFrames(1);
    }
}
BENCHMARK(BM_FrameWith10000Pieces)->Unit(benchmark::kMicrosecond);

}  // namespace
