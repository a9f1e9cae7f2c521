// Reopening a picture whose files are already in the picture cache folder, as the painting
// screen opens it: the picture file and the base image through the picture loader, frames run
// until both have arrived (no renderer, no scene). "before" reads the sources (LZMA and PNG
// decoding, the derived files switched off), "after" the derived files; the two are taken in
// turns in one run, so a busy machine slows both alike. Counters are CPU milliseconds per
// reopen (the whole process) and ratio = before / after.
//
// The first-open benchmark measures what making the derived files costs the main thread:
// first opens without and with them, the worker's encoding and writing counted apart.
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/picture/BenchPicture.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/coloring/DerivedPictureCache.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/PictureReader.h"
#include "game/framework/utils/Log.h"
#include "platform/image/ImageCodecs.h"
#include "platform/posix/PosixFiles.h"

namespace {

namespace fs = std::filesystem;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessCpu() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
double ThreadCpu() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

fs::path Catalogue(const std::string& name) {
    return fs::path(GAME_SOURCE_ROOT) / "assets/catalogue/pictures" / name;
}

class Host : public engine::Component {};

// A World whose picture cache folder holds one picture file and its base image.
class Stage {
public:
    Stage(const std::vector<std::uint8_t>& jvg, const std::vector<std::uint8_t>& png) {
        std::string pattern = (fs::temp_directory_path() / "reopen-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        m_dir = pattern;
        fs::create_directories(m_dir / "wx");
        WriteAll(m_dir / "wx/pic.jvg", jvg);
        WriteAll(m_dir / "wx/pic_di.png", png);
        engine::AppPaths::Current().dataDirectory = m_dir.string();
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        PictureLoader::Install(nullptr, &m_codec, &m_files);
        m_host = engine::Node::Create("loader")->AddComponent<Host>();
        m_loop.RunFrameAt(m_now);
    }
    ~Stage() {
        DerivedPictureCache::Current().WaitIdle();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    DerivedPictureCache& cache() { return DerivedPictureCache::Current(); }

    // What one open gave; kept by the caller so that freeing it stays out of the timing (the
    // game frees a picture when it clears the scene, not when it opens the next).
    struct Opened {
        std::shared_ptr<SvgHead> picture;
        std::shared_ptr<engine::Texture> texture;
        bool Complete() const { return picture && texture; }
    };

    // Both loads, frames run until both have completed.
    void Open(Opened& out) {
        m_host->StartCoroutine(PictureLoader::LoadAssetsJvg(
            "http://cdn.test/pic.jvg",
            PictureLoader::JvgHandler::Keyed(
                this, [&out](std::shared_ptr<SvgHead> p) { out.picture = std::move(p); })));
        m_host->StartCoroutine(PictureLoader::LoadAssetsTexture(
            "http://cdn.test/pic_di.png",
            PictureLoader::TextureHandler::Keyed(
                this, [&out](std::shared_ptr<engine::Texture> t) { out.texture = std::move(t); })));
        for (int frame = 0; frame < 10 && !out.Complete(); ++frame) {
            m_now += 1.0 / 60;
            m_loop.RunFrameAt(m_now);
        }
    }

    void ForgetDerived() {
        fs::remove(m_dir / ("wx/pic.jvg" + std::string(DerivedPicture::kSuffix)));
        fs::remove(m_dir / ("wx/pic_di.png" + std::string(DerivedPicture::kSuffix)));
    }

private:
    engine::World m_world;
    engine::FrameLoop& m_loop = engine::Engine::Current().loop();
    double m_now = 0;
    fs::path m_dir;
    platform::PosixFiles m_files;
    platform::StdImageCodec m_codec;
    Host* m_host = nullptr;
};

void Reopen(benchmark::State& state, const std::vector<std::uint8_t>& jvg) {
    Stage stage(jvg, ReadAll(Catalogue("p007_di.png")));
    {
        Stage::Opened first;  // the first open, which makes the derived files
        stage.Open(first);
        stage.cache().WaitIdle();
    }
    double before = 0, after = 0;
    // Each open's picture is freed before the next open, as clearing the scene does, and
    // outside the measured CPU.
    const auto measure = [&stage](bool derived, double& total) {
        Stage::Opened opened;
        stage.cache().enabled = derived;
        const double t0 = ProcessCpu();
        stage.Open(opened);
        total += ProcessCpu() - t0;
        return opened.Complete();
    };
    for (auto _ : state) {
        if (!measure(false, before) || !measure(true, after)) {
            state.SkipWithError("a reopen did not complete");
            break;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["before_ms"] = before / n * 1e3;
    state.counters["after_ms"] = after / n * 1e3;
    state.counters["ratio"] = before / after;
}

// p007: 2,000 blocks over several block layers, a 2048 x 1921 base image.
void BM_ReopenP007(benchmark::State& state) {
    Reopen(state, ReadAll(Catalogue("p007.jvg")));
}
BENCHMARK(BM_ReopenP007)->Unit(benchmark::kMillisecond)->MinTime(2);

// The 10,000-block benchmark picture, with p007's base image as one of its size.
void BM_ReopenBench10k(benchmark::State& state) {
    Reopen(state, benchpicture::BenchFile());
}
BENCHMARK(BM_ReopenBench10k)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_FirstOpenP007(benchmark::State& state) {
    Stage stage(ReadAll(Catalogue("p007.jvg")), ReadAll(Catalogue("p007_di.png")));
    double plain = 0, withDerived = 0, worker = 0;
    for (auto _ : state) {
        stage.ForgetDerived();
        {
            Stage::Opened opened;
            stage.cache().enabled = false;
            const double t0 = ThreadCpu();
            stage.Open(opened);
            plain += ThreadCpu() - t0;
        }
        stage.ForgetDerived();
        {
            Stage::Opened opened;
            stage.cache().enabled = true;
            const double t0 = ThreadCpu(), p0 = ProcessCpu();
            stage.Open(opened);
            const double mainThread = ThreadCpu() - t0;
            stage.cache().WaitIdle();
            withDerived += mainThread;
            worker += ProcessCpu() - p0 - mainThread;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["main_ms"] = plain / n * 1e3;
    state.counters["main_with_derived_ms"] = withDerived / n * 1e3;
    state.counters["worker_ms"] = worker / n * 1e3;
}
BENCHMARK(BM_FirstOpenP007)->Unit(benchmark::kMillisecond)->MinTime(2);

// The derived records of the 10,000-block picture decoded from memory, without the files.
void BM_DecodeDerivedBench10k(benchmark::State& state) {
    const DerivedPicture::SourceKey key{"pic.jvg", {1, 1}};
    const std::vector<std::uint8_t> file =
        DerivedPicture::EncodePicture(*PictureReader::ReadFile(benchpicture::BenchFile()), key);
    for (auto _ : state) {
        auto picture = DerivedPicture::DecodePicture(file, key);
        benchmark::DoNotOptimize(picture.get());
    }
    state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_DecodeDerivedBench10k)->Unit(benchmark::kMillisecond);

}  // namespace
