// Fuzzes the picture reader: whole files (container and payload), and, behind the marker
// "PAYL", bare payloads so the mutations reach the record parsing directly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "game/coloring/PictureReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        if (size >= 4 && std::memcmp(data, "PAYL", 4) == 0) {
            PictureReader::ReadHead(std::span<const std::uint8_t>(data + 4, size - 4));
        } else {
            PictureReader::ReadFile(std::span<const std::uint8_t>(data, size));
        }
    } catch (const PictureFormatError&) {
        // Refusing is the expected outcome for most inputs.
    }
    return 0;
}
