#pragma once
// Reads picture files: the LZMA-alone container and the payload behind it. Every check on the
// bytes happens here, so a picture that reaches the game is consistent: counts add up, every
// index stays inside its block's own vertices, and nothing is read past the data.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/coloring/PictureRecords.h"
#include "game/coloring/SvgHead.h"

namespace PictureReader {

// The 13-byte container header: properties, dictionary size, payload size.
constexpr std::size_t kContainerHeaderSize = 13;

// The largest payload accepted; bigger declared sizes are refused before any allocation.
constexpr std::int64_t kMaxPayloadBytes = 256ll * 1024 * 1024;

// A decompressed payload. The buffer is left uninitialised before decoding fills it, which
// saves a pass over megabytes of memory.
struct Payload {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;

    std::span<const std::uint8_t> View() const { return {bytes.get(), size}; }
};

// Decompresses a whole picture file into its payload. Throws PictureFormatError.
Payload Decompress(std::span<const std::uint8_t> file);

// Reads a decompressed payload into a picture. Throws PictureFormatError.
std::shared_ptr<SvgHead> ReadHead(std::span<const std::uint8_t> payload);

// Decompress then ReadHead.
std::shared_ptr<SvgHead> ReadFile(std::span<const std::uint8_t> file);

// The checks ReadHead makes on a layer with vertices, for other sources of decoded layers:
// throws PictureFormatError unless the block and decoration vertex counts add up to the
// layer's vertices, the block index counts to its indices, and every index stays inside the
// vertices it may use (its block's own, or the whole layer's when it has no blocks).
void CheckLayerGeometry(const SvgHeadInfo& layer, int blockNum);

// The texture coordinate of every vertex of a block or decoration layer on the base image.
void FillUvs(SvgHeadInfo& layer, engine::Vector2 svgSize);

}  // namespace PictureReader
