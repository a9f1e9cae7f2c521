#pragma once
// The large benchmark picture: about 400,000 vertices in 10,000 blocks, built by the pictool
// pipeline from a generated drawing, kept next to the benchmark binary once built.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/coloring/PictureWriter.h"
#include "tools/pictool/PictureBuilder.h"

namespace benchpicture {

// 100 x 100 wobbly 40-gons, apart from each other, in 16 colours.
inline std::string GeneratedDrawing() {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> wobble(0.75, 1.0);
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1024 1024'>";
    const double cell = 1024.0 / 100;
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < 100; ++col) {
            const double cx = (col + 0.5) * cell, cy = (row + 0.5) * cell;
            svg << "<polygon fill='#" << std::hex
                << (0x203040 + ((row * 7 + col * 13) % 16) * 0x0B0907) << std::dec << "' points='";
            for (int k = 0; k < 40; ++k) {
                const double a = 2 * 3.14159265358979 * k / 40, r = cell * 0.45 * wobble(rng);
                svg << cx + r * std::cos(a) << "," << cy + r * std::sin(a) << " ";
            }
            svg << "'/>";
        }
    }
    svg << "</svg>";
    return svg.str();
}

// Built once and kept next to the benchmark binary.
inline const std::vector<std::uint8_t>& BenchFile() {
    static const std::vector<std::uint8_t> file = [] {
        const std::filesystem::path kept = "bench_picture_400k.jvg";
        if (std::filesystem::exists(kept)) {
            std::ifstream in(kept, std::ios::binary);
            return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>());
        }
        const pictool::BuiltPicture built =
            pictool::BuildPicture(pictool::ParseSvg(GeneratedDrawing()));
        std::vector<std::uint8_t> bytes = PictureWriter::WriteFile(built.full);
        std::ofstream(kept, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }();
    return file;
}

}  // namespace benchpicture
