// pictool build from pixels, as an author runs it: a 2048 × 2048 line-art page of about 300
// cells, and a 1024 × 1024 photo cut into facets of 12 colours, each from a PNG on disk to the
// four files. Counters: blocks, and the seconds of each stage of the build.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/image/ImageCodecs.h"
#include "tools/pictool/PictoolCommands.h"

namespace {

namespace fs = std::filesystem;

// Draws two synthetic pictures, stores them as PNG files in the temporary directory and times the
// complete pictool build command on each. A picture is made once per process, on first use and
// before the timed loop starts, and its generator has a fixed seed, so repeated runs get the same
// input. The command runs in-process and its printed report is parsed for the counters with the
// clock paused. The output stream is a temporary, so the PNG is closed before its path is handed
// on.
void WritePng(const fs::path& path, const platform::Image& image) {
    const std::vector<std::uint8_t> bytes = platform::EncodePngImage(image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Cells of a jittered 17 × 18 grid of sites, their borders drawn 5 px wide.
const fs::path& LineArtPage() {
    static const fs::path path = [] {
        const int size = 2048, cols = 17, rows = 18;
        std::mt19937 rng(7);
        // Staying within 0.15 to 0.85 of a grid cell keeps neighbouring sites at least 0.3 of a
        // cell apart, about 34 px at the least, so no two sites coincide.
        std::uniform_real_distribution<double> jitter(0.15, 0.85);
        std::vector<std::pair<double, double>> sites;
        const double cw = static_cast<double>(size) / cols, ch = static_cast<double>(size) / rows;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c)
                sites.emplace_back((c + jitter(rng)) * cw, (r + jitter(rng)) * ch);
        }
        platform::Image image;
        image.width = image.height = size;
        image.rgba.assign(static_cast<std::size_t>(size) * size * 4, 255);
        for (int y = 0; y < size; ++y) {
            const int r = static_cast<int>(y / ch);
            for (int x = 0; x < size; ++x) {
                const int c = static_cast<int>(x / cw);
                double d1 = 1e18, d2 = 1e18;
                // Two cells each way are enough: the pixel's own site is at most 141 px away and a
                // second one at most 243 px, while a site three rows or columns off is at least
                // 244 px away. The bounds are clamped at the edges of the grid.
                for (int rr = std::max(0, r - 2); rr <= std::min(rows - 1, r + 2); ++rr) {
                    for (int cc = std::max(0, c - 2); cc <= std::min(cols - 1, c + 2); ++cc) {
                        // Sites were added row by row, which is what this index relies on.
                        const auto& s = sites[static_cast<std::size_t>(rr * cols + cc)];
                        const double d = std::hypot(s.first - x, s.second - y);
                        if (d < d1) {
                            // The old nearest distance has to move down to second place before it
                            // is overwritten.
                            d2 = d1;
                            d1 = d;
                        } else if (d < d2) {
                            d2 = d;
                        }
                    }
                }
                // Half the difference of the two distances is the distance to the border.
                if ((d2 - d1) / 2 < 2.5) {
                    // Only the three colour bytes turn black; alpha keeps the 255 from the initial
                    // fill.
                    std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                    p[0] = p[1] = p[2] = 0;
                }
            }
        }
        const fs::path out = fs::temp_directory_path() / "bench_pictool_lineart.png";
        WritePng(out, image);
        return out;
    }();
    return path;
}

// Soft gradients, hundreds of overlapping shaded discs and sensor noise: more facets than the
// region budget, so the merging runs to the end.
const fs::path& Photo() {
    static const fs::path path = [] {
        const int size = 1024;
        std::mt19937 rng(11);
        std::normal_distribution<double> noise(0, 8);
        std::uniform_real_distribution<double> u(0, 1);
        struct Disc {
            double x, y, r, c[3];
        };
        std::vector<Disc> discs;
        for (int i = 0; i < 400; ++i) {
            // Values in a braced list are evaluated left to right, so the random draws land in the
            // same fields each time. Radii run from 8 to 58 px, and a disc may reach past the
            // picture's edge.
            discs.push_back({u(rng) * size,
                             u(rng) * size,
                             8 + u(rng) * 50,
                             {u(rng) * 255, u(rng) * 255, u(rng) * 255}});
        }
        platform::Image image;
        image.width = image.height = size;
        image.rgba.assign(static_cast<std::size_t>(size) * size * 4, 255);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                double c[3] = {60 + 150.0 * x / size, 90 + 100.0 * y / size,
                               200 - 120.0 * x / size};
                // The loop runs through to the end because a later disc covers an earlier one.
                for (const Disc& d : discs) {
                    if (std::hypot(x - d.x, y - d.y) < d.r) {
                        // Brightness falls from 1 at the centre to 0.7 at the rim, so even a
                        // single disc is not one flat colour.
                        const double shade = 1 - 0.3 * std::hypot(x - d.x, y - d.y) / d.r;
                        for (int k = 0; k < 3; ++k)
                            c[k] = d.c[k] * shade;
                    }
                }
                std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                // The noise can push a channel outside 0 to 255, and converting such a value to a
                // byte would be undefined, hence the clamp first.
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<std::uint8_t>(std::clamp(c[k] + noise(rng), 0.0, 255.0));
            }
        }
        const fs::path out = fs::temp_directory_path() / "bench_pictool_photo.png";
        WritePng(out, image);
        return out;
    }();
    return path;
}

void Build(benchmark::State& state, const fs::path& source) {
    const fs::path out = fs::temp_directory_path() / "bench_pictool_out";
    for (auto _ : state) {
        std::ostringstream text, err;
        if (pictool::RunPictool({"build", source.string(), out.string(), "--code", "b"}, text,
                                err) != 0) {
            state.SkipWithError(err.str().c_str());
            // Leaves the loop but not the function, so the output directory is still removed
            // below.
            break;
        }
        state.PauseTiming();
        std::istringstream lines(text.str());
        std::string line;
        while (std::getline(lines, line)) {
            // rfind with position 0 tests for a prefix, and 8 is the length of that prefix. Each
            // iteration overwrites the counters, so the last build's values are reported.
            if (line.rfind("blocks: ", 0) == 0)
                state.counters["blocks"] = std::stod(line.substr(8));
            if (line.rfind("stages:", 0) == 0) {
                std::istringstream stages(line.substr(7));
                std::string stage;
                double seconds = 0;
                // Reads name and number in pairs: "a 0.5 b 1.2" sets a_s to 0.5 and b_s to 1.2.
                // The first pair that does not parse ends the loop.
                while (stages >> stage >> seconds)
                    state.counters[stage + "_s"] = seconds;
            }
        }
        state.ResumeTiming();
    }
    // With an error code the removal does not throw on a file system error, so a failed cleanup
    // cannot abort the benchmark.
    std::error_code ec;
    fs::remove_all(out, ec);
}

void BM_LineArtPage2048(benchmark::State& state) {
    Build(state, LineArtPage());
}
BENCHMARK(BM_LineArtPage2048)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Photo1024TwelveColours(benchmark::State& state) {
    Build(state, Photo());
}
BENCHMARK(BM_Photo1024TwelveColours)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
