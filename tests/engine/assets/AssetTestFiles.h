/*
 * Builds the input for the asset tests. TempAssets owns a directory for as long as it lives, and
 * Wav assembles sound bytes in memory with PutLe; these can go to disk through Write or straight
 * to a parser through Bytes.
 */
#pragma once
// A fresh assets folder per test, and small sound files written on the spot.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace assettest {

class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("assets-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~TempAssets() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::filesystem::remove_all(dir, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    std::string Write(const std::string& relative, const std::string& data) const {
        const auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << data;
        return path.string();
    }
    std::string root() const { return dir.string(); }

    std::filesystem::path dir;
};

// Writes the low byte first: 8000 is 0x1F40, so four bytes come out as 40 1F 00 00.
inline void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

// A silent 16-bit PCM WAV of `frames` samples per channel.
inline std::string Wav(int rate, int channels, int frames) {
    const std::uint32_t block = static_cast<std::uint32_t>(channels) * 2;
    const std::uint32_t dataSize = block * static_cast<std::uint32_t>(frames);
    std::string w = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 instead of the 44 header bytes. Ten
    // mono frames give 20 data bytes and a size of 56.
    PutLe(w, 36 + dataSize, 4);
    w += "WAVEfmt ";
    PutLe(w, 16, 4);
    PutLe(w, 1, 2);
    PutLe(w, static_cast<std::uint32_t>(channels), 2);
    PutLe(w, static_cast<std::uint32_t>(rate), 4);
    PutLe(w, static_cast<std::uint32_t>(rate) * block, 4);
    PutLe(w, block, 2);
    PutLe(w, 16, 2);
    w += "data";
    PutLe(w, dataSize, 4);
    w.append(dataSize, '\0');
    return w;
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

inline std::string ReadAll(const std::string& path) {
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace assettest
