#pragma once
// Writes picture files: the exact inverse of PictureReader. Colours and label places are
// stored as halfs, so a picture that came from a file writes back bit for bit.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "game/coloring/SvgHead.h"

struct PictureWriteOptions {
    std::uint16_t headver = 1;
    bool halfVertices = true;  // two halfs per vertex, else two 32-bit floats
    int lzmaPreset = 6;        // 0..9
};

namespace PictureWriter {

// The largest vertex count a layer can hold.
constexpr int kMaxLayerVertices = 65535;

// The payload of a picture, layers in the order of picture.heads. Throws
// std::invalid_argument for a picture the format cannot hold.
std::vector<std::uint8_t> WritePayload(const SvgHead& picture,
                                       const PictureWriteOptions& options = {});

// A payload in the LZMA-alone container with its exact size in the header.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> payload, int preset = 6);

// WritePayload then Compress.
std::vector<std::uint8_t> WriteFile(const SvgHead& picture,
                                    const PictureWriteOptions& options = {});

}  // namespace PictureWriter
