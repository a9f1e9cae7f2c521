#pragma once
// The guide's committed clips, read whole for the video tests.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace video_test {

inline std::string ClipPath(int n) {
    return std::string(GAME_SOURCE_ROOT) + "/assets/guide/softboot/clip" + std::to_string(n) +
           ".mp4";
}

inline std::vector<std::uint8_t> ClipBytes(int n) {
    std::ifstream in(ClipPath(n), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace video_test
