// PNG decode of a 2048 x 2048 line-art image through the game's codec, against libpng's own
// example decode loop (the simplified API as libpng's example.c uses it) on the same bytes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/image/ImageCodecs.h"

namespace {

// Black outlines of circles and lines on white, like a picture's line art.
const std::vector<std::uint8_t>& LineArtPng() {
    // Drawn and encoded once, from fixed arithmetic without random numbers, so both benchmarks
    // decode the same bytes.
    static const std::vector<std::uint8_t> png = [] {
        platform::Image image;
        image.width = image.height = 2048;
        image.rgba.assign(2048u * 2048u * 4u, 255);
        // Drops points outside the image, which the shapes below rely on: circle 0 is centred on
        // (0, 0), so only a quarter of it lands. Alpha stays 255.
        auto ink = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < 2048 && y < 2048) {
                std::uint8_t* p =
                    image.rgba.data() +
                    (static_cast<std::size_t>(y) * 2048 + static_cast<std::size_t>(x)) * 4;
                p[0] = p[1] = p[2] = 20;
            }
        };
        for (int c = 0; c < 40; ++c) {
            const int cx = (c * 397) % 2048;
            const int cy = (c * 709) % 2048;
            const int r = 60 + (c * 53) % 300;
            for (int y = -r; y <= r; ++y) {
                for (int x = -r; x <= r; ++x) {
                    const int dist = x * x + y * y;
                    // A ring about four pixels wide, tested on squared distances to avoid roots.
                    // For r = 60 it keeps 3136 to 3600.
                    if (dist <= r * r && dist >= (r - 4) * (r - 4)) {
                        ink(cx + x, cy + y);
                    }
                }
            }
        }
        for (int i = 0; i < 2048; ++i) {
            for (int w = 0; w < 3; ++w) {
                // The line wraps at the bottom edge. At i = 1365 the row is 4095 % 2048 = 2047,
                // and the two thicker pixels at 2048 and 2049 are dropped by ink.
                ink(i, (i * 3) % 2048 + w);
                ink((i * 7) % 2048 + w, i);
            }
        }
        return platform::EncodePngImage(image);
    }();
    return png;
}

void BM_PngDecode2048_Codec(benchmark::State& state) {
    const std::vector<std::uint8_t>& png = LineArtPng();
    for (auto _ : state) {
        platform::Image image = platform::DecodePng(png);
        benchmark::DoNotOptimize(image.rgba.data());
    }
}
BENCHMARK(BM_PngDecode2048_Codec)->Unit(benchmark::kMillisecond);

void BM_PngDecode2048_LibpngExample(benchmark::State& state) {
    const std::vector<std::uint8_t>& png = LineArtPng();
    for (auto _ : state) {
        png_image image;
        // libpng needs the struct zeroed and its version set before reading begins.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, png.data(), png.size()) != 0) {
            // Set after the header is read, since that call fills in the file's own format.
            // PNG_IMAGE_SIZE depends on it: 2048 x 2048 x 4 = 16,777,216 bytes.
            image.format = PNG_FORMAT_RGBA;
            auto* buffer = static_cast<png_bytep>(std::malloc(PNG_IMAGE_SIZE(image)));
            if (buffer != nullptr &&
                png_image_finish_read(&image, nullptr, buffer, 0, nullptr) != 0) {
                benchmark::DoNotOptimize(buffer);
            }
            // The buffer is allocated and freed in each iteration, as the codec benchmark also
            // gets a new image each time.
            std::free(buffer);
        }
        // Releases the read state if the buffer could not be allocated; after a finished read
        // there is nothing left to free.
        png_image_free(&image);
    }
}
BENCHMARK(BM_PngDecode2048_LibpngExample)->Unit(benchmark::kMillisecond);

}  // namespace
