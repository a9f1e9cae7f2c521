/*
 * Turns a compressed picture file into an SvgHead in two stages: the LZMA container is unpacked
 * into one exact-size buffer, then that buffer is walked front to back, layer by layer. Each layer
 * is a record followed by block records, decoration records, vertices and indices, and a single
 * cursor moves through them in that order. Counts from the file are checked against the bytes left
 * before they drive a read, and the geometry is cross-checked once a layer is complete. Bad input
 * ends in a PictureFormatError, so no half-built picture is returned.
 */
#include "game/coloring/PictureReader.h"

#include <lzma.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "game/coloring/HalfFloat.h"

namespace PictureReader {
namespace {

using picturebytes::I32;
using picturebytes::I64;
using picturebytes::U32;

// Enough for any dictionary a real encoder uses on a payload we accept; a header asking for
// more is refused rather than allocated.
constexpr std::uint64_t kDecoderMemoryLimit = 320ull * 1024 * 1024;

// Gives the common decoder results a readable text; others keep their numeric code so the log
// still identifies them.
std::string LzmaErrorText(lzma_ret ret) {
    switch (ret) {
        case LZMA_MEM_ERROR:
            return "out of memory";
        case LZMA_MEMLIMIT_ERROR:
            return "dictionary too large";
        case LZMA_FORMAT_ERROR:
            return "not an LZMA stream";
        case LZMA_OPTIONS_ERROR:
            return "unsupported LZMA properties";
        case LZMA_DATA_ERROR:
            return "corrupt LZMA data";
        case LZMA_BUF_ERROR:
            return "LZMA stream cut short";
        default:
            return "LZMA error " + std::to_string(static_cast<int>(ret));
    }
}

// The file stores three half floats per colour and no alpha, so colours come out opaque.
PictureColor Rgb1(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    return {halffloat::ToFloat(r), halffloat::ToFloat(g), halffloat::ToFloat(b), 1.0f};
}

std::string LayerText(const std::string& name) {
    return "layer '" + name + "'";
}

// The source is packed bytes with no promised alignment, so it is copied and not read through an
// int pointer. The caller must already have checked that count * 4 bytes are there.
void CopyIndices(const std::uint8_t* src, std::size_t count, std::vector<int>& out) {
    out.resize(count);
    // An empty vector may have a null data pointer, which memcpy does not accept even for zero
    // bytes.
    if (count == 0) {
        return;
    }
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data(), src, count * 4);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = I32(src + i * 4);
        }
    }
}

// The file holds x and y only; z is set to 0. A vertex takes 4 bytes as two half floats or 8 as
// two full floats, so 100 vertices use 400 or 800 bytes. Each path first fills scratch with 200
// floats for them, and the final loop pairs these up. The caller passes the same scratch for each
// layer to reuse its storage.
void ReadVertices(const std::uint8_t* src, std::size_t count, bool halfCoordinates,
                  std::vector<float>& scratch, std::vector<engine::Vector3>& out) {
    out.resize(count);
    const float* xy = nullptr;
    if (halfCoordinates) {
        scratch.resize(count * 2);
        halffloat::ToFloats(src, scratch.data(), count * 2);
        xy = scratch.data();
    } else if constexpr (std::endian::native == std::endian::little) {
        scratch.resize(count * 2);
        std::memcpy(scratch.data(), src, count * 8);
        xy = scratch.data();
    } else {
        scratch.resize(count * 2);
        for (std::size_t i = 0; i < count * 2; ++i) {
            scratch[i] = picturebytes::F32(src + i * 4);
        }
        xy = scratch.data();
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = engine::Vector3(xy[2 * i], xy[2 * i + 1], 0.0f);
    }
}

}  // namespace

// The 13-byte header is one properties byte, a 4-byte dictionary size and an 8-byte payload size,
// hence the read at offset 5. The decoder is given the header too, since it parses it itself.
Payload Decompress(std::span<const std::uint8_t> file) {
    if (file.size() < kContainerHeaderSize) {
        throw PictureFormatError("picture file shorter than its 13-byte header (" +
                                 std::to_string(file.size()) + " bytes)");
    }
    const std::int64_t declared = I64(file.data() + 5);
    // The format marks an unknown size with -1. Such files are refused, because the buffer is
    // allocated once from the declared size.
    if (declared < 0) {
        throw PictureFormatError("picture file declares no payload size (" +
                                 std::to_string(declared) + ")");
    }
    // Tested before the allocation, so a corrupt header cannot request an arbitrary amount of
    // memory.
    if (declared > kMaxPayloadBytes) {
        throw PictureFormatError("picture payload of " + std::to_string(declared) +
                                 " bytes is above the 256 MiB limit");
    }

    Payload payload;
    payload.size = static_cast<std::size_t>(declared);
    // Left uninitialised because the decoder overwrites it. For a declared size of 0 one byte is
    // allocated while payload.size stays 0.
    payload.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(payload.size ? payload.size : 1);

    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_ret ret = lzma_alone_decoder(&stream, kDecoderMemoryLimit);
    if (ret != LZMA_OK) {
        throw PictureFormatError("cannot start the LZMA decoder: " + LzmaErrorText(ret));
    }
    stream.next_in = file.data();
    stream.avail_in = file.size();
    stream.next_out = payload.bytes.get();
    stream.avail_out = payload.size;
    // The whole input and output are handed over in one call, so a good file must reach the end of
    // the stream right here; there is no loop to continue it.
    ret = lzma_code(&stream, LZMA_FINISH);
    // The counters are taken and the decoder is freed before any of the checks below can throw, so
    // each of those paths releases its memory.
    const std::uint64_t produced = stream.total_out;
    const std::size_t leftover = stream.avail_in;
    lzma_end(&stream);

    if (ret != LZMA_STREAM_END) {
        // With 1000 bytes declared, stopping at 1000 without an end means the stream holds more,
        // while stopping at 600 means the input ran out first.
        if (ret == LZMA_OK || ret == LZMA_BUF_ERROR) {
            // Output full without an end, or input exhausted early.
            if (produced == payload.size && payload.size != 0) {
                throw PictureFormatError("LZMA stream decodes to more than the declared " +
                                         std::to_string(declared) + " bytes");
            }
            throw PictureFormatError("LZMA stream ends after " + std::to_string(produced) +
                                     " of the declared " + std::to_string(declared) + " bytes");
        }
        throw PictureFormatError("broken picture file: " + LzmaErrorText(ret) + " after " +
                                 std::to_string(produced) + " bytes");
    }
    // A stream may end early by its own marker. Accepting that would leave uninitialised bytes at
    // the tail of the buffer, which the parser would read as data.
    if (produced != payload.size) {
        throw PictureFormatError("LZMA stream decodes to " + std::to_string(produced) +
                                 " bytes, the header declares " + std::to_string(declared));
    }
    if (leftover != 0) {
        throw PictureFormatError("LZMA stream goes on " + std::to_string(leftover) +
                                 " bytes past its declared " + std::to_string(declared) + " bytes");
    }
    return payload;
}

// pos is the offset of the next layer record, and p walks the sections inside one layer. The two
// meet again at the end of each pass, so every section must advance p by exactly what it consumed.
std::shared_ptr<SvgHead> ReadHead(std::span<const std::uint8_t> payload) {
    const JasonSvgHead head = ByteToStructure<JasonSvgHead>(payload, 0);
    std::size_t pos = JasonSvgHead::kSize;

    auto picture = std::make_shared<SvgHead>();
    picture->svgSize =
        engine::Vector2(halffloat::ToFloat(head.svgWidth), halffloat::ToFloat(head.svgHeight));
    const std::size_t vertexBytes = head.half ? 4 : 8;
    bool lineLayerSeen = false;
    std::vector<float> scratch;

    for (int layerIndex = 0; layerIndex < head.layernum; ++layerIndex) {
        const JasonSvgHeadInfo record = ByteToStructure<JasonSvgHeadInfo>(payload, pos);
        pos += JasonSvgHeadInfo::kSize;
        // Layers are stored by name, so a second one of the same name would append its records to
        // the first one's entry.
        if (picture->headsDict.count(record.layerName)) {
            throw PictureFormatError("duplicate " + LayerText(record.layerName));
        }
        // The index section exists only alongside vertices. For a layer without them the index
        // count is neither checked nor used, and no bytes are consumed for it.
        const bool hasVertices = record.verticesnum != 0;
        if (hasVertices && record.indicesnum < 0) {
            throw PictureFormatError(LayerText(record.layerName) + ": negative index count " +
                                     std::to_string(record.indicesnum));
        }

        // Each section of the layer is bounded by what is left of the payload before it is read.
        const auto needBytes = [&](const std::uint8_t* at, std::uint64_t count,
                                   std::size_t recordSize, const char* records) {
            const std::size_t offset = static_cast<std::size_t>(at - payload.data());
            // Computed in 64 bits: 2147483647 indices of 4 bytes need 8589934588, which would wrap
            // in 32. Comparing with the remaining bytes instead of adding to the offset avoids a
            // second overflow, provided the offset itself lies within the payload.
            const std::uint64_t need = count * recordSize;
            if (need > payload.size() - offset) {
                throw PictureFormatError(
                    "picture payload too short: " + LayerText(record.layerName) + " needs " +
                    std::to_string(need) + " bytes for its " + records + " at offset " +
                    std::to_string(offset) + ", " + std::to_string(payload.size() - offset) +
                    " remain");
            }
        };

        SvgHeadInfo& layer = picture->headsDict[record.layerName];
        layer.headName = record.layerName;
        layer.headType = record.headType;
        layer.headMat = record.headMat;
        layer.allNum = record.blockNum;
        layer.headColor = Rgb1(record.r, record.g, record.b);
        // Only the first layer of type 0 in file order sets the picture's line colour; later ones
        // keep their colour to themselves.
        if (!lineLayerSeen && record.headType == 0) {
            lineLayerSeen = true;
            picture->backLineColor = layer.headColor;
        }
        // heads keeps the file order of the layers, and its names are the keys for looking them up
        // in headsDict.
        picture->heads.push_back(record.layerName);
        // Only layers that count as block layers add to the total, although block records are read
        // for any layer that has them.
        if (layer.isBlock()) {
            picture->allBlockCount += record.blockNum;
            picture->blocks.push_back(record.layerName);
        }

        const std::uint8_t* p = payload.data() + pos;
        needBytes(p, record.blockNum, JasonSvgBlock::kSize, "block records");
        if (record.blockNum > 0) {
            layer.txtPos.reserve(record.blockNum);
            layer.txtSize.reserve(record.blockNum);
            layer.blockColor.reserve(record.blockNum);
            layer.blockIndices.reserve(record.blockNum);
        }
        // Holds the block counts first and the decoration counts after them. With 3 blocks and 2
        // decorations, entries 0 to 2 are blocks and 3 to 4 decorations; CheckLayerGeometry
        // depends on this order.
        layer.blockVertices.reserve(std::size_t{record.blockNum} + record.decorationNum);
        for (int i = 0; i < record.blockNum; ++i, p += JasonSvgBlock::kSize) {
            const JasonSvgBlock block = JasonSvgBlock::Decode(p);
            // The count is later converted to an unsigned size, where a negative value would turn
            // into a huge one.
            if (block.indexCount < 0) {
                throw PictureFormatError(LayerText(record.layerName) + ": block " +
                                         std::to_string(i) + " has a negative index count " +
                                         std::to_string(block.indexCount));
            }
            layer.txtPos.emplace_back(halffloat::ToFloat(block.x), halffloat::ToFloat(block.y),
                                      0.0f);
            layer.txtSize.emplace_back(halffloat::ToFloat(block.width),
                                       halffloat::ToFloat(block.height));
            layer.blockColor.push_back(Rgb1(block.r, block.g, block.b));
            layer.blockVertices.push_back(block.vertexCount);
            layer.blockIndices.push_back(block.indexCount);
        }
        needBytes(p, record.decorationNum, JasonSvgDecoration::kSize, "decoration records");
        if (record.decorationNum > 0) {
            picture->hasDecoration = true;
            layer.decorationLineColor.reserve(record.decorationNum);
        }
        for (int i = 0; i < record.decorationNum; ++i, p += JasonSvgDecoration::kSize) {
            const JasonSvgDecoration part = JasonSvgDecoration::Decode(p);
            layer.decorationLineColor.push_back(Rgb1(part.r, part.g, part.b));
            // Decorations own vertices but have no index count of their own, so blockVertices can
            // be longer than blockIndices.
            layer.blockVertices.push_back(part.vertexCount);
        }
        if (hasVertices) {
            needBytes(p, record.verticesnum, vertexBytes, "vertices");
            ReadVertices(p, record.verticesnum, head.half, scratch, layer.verticesV3);
            p += std::size_t{record.verticesnum} * vertexBytes;
            // Needs the vertices just read and the picture size from the header. Layers for which
            // isLineNormal() holds get no texture coordinates.
            if (!layer.isLineNormal()) {
                FillUvs(layer, picture->svgSize);
            }
            needBytes(p, static_cast<std::uint64_t>(record.indicesnum), 4, "indices");
            CopyIndices(p, static_cast<std::size_t>(record.indicesnum), layer.indicesInt);
            p += static_cast<std::size_t>(record.indicesnum) * 4;
            // Must come last, as it compares the block and decoration counts with the vertices and
            // indices actually loaded.
            CheckLayerGeometry(layer, record.blockNum);
        }
        pos = static_cast<std::size_t>(p - payload.data());
    }
    return picture;
}

// Makes sure the per-block counts divide the layer's vertex and index arrays exactly, so a block's
// slice can be found by adding up the counts before it. Sums are kept in 64 bits so that many
// large counts cannot overflow.
void CheckLayerGeometry(const SvgHeadInfo& layer, int blockNum) {
    const std::int64_t vertexTotal = static_cast<std::int64_t>(layer.verticesV3.size());
    std::int64_t vertexSum = 0;
    for (int count : layer.blockVertices) {
        vertexSum += count;
    }
    // A layer with neither blocks nor decorations has no counts to compare, so its vertices are
    // accepted as they are.
    if (!layer.blockVertices.empty() && vertexSum != vertexTotal) {
        throw PictureFormatError(LayerText(layer.headName) +
                                 ": block and decoration vertex counts add up to " +
                                 std::to_string(vertexSum) + ", the layer has " +
                                 std::to_string(vertexTotal) + " vertices");
    }
    const std::int64_t indexTotal = static_cast<std::int64_t>(layer.indicesInt.size());
    // Without blocks there are no slices to respect, and an index may name any vertex of the
    // layer, including those of decorations.
    if (blockNum == 0) {
        for (std::int64_t i = 0; i < indexTotal; ++i) {
            const int index = layer.indicesInt[static_cast<std::size_t>(i)];
            if (index < 0 || index >= vertexTotal) {
                throw PictureFormatError(LayerText(layer.headName) + ": index " +
                                         std::to_string(index) + " at position " +
                                         std::to_string(i) + " is outside its " +
                                         std::to_string(vertexTotal) + " vertices");
            }
        }
        return;
    }
    std::int64_t indexSum = 0;
    for (int i = 0; i < blockNum; ++i) {
        indexSum += layer.blockIndices[static_cast<std::size_t>(i)];
    }
    // Also what keeps the walk below inside indicesInt, since it advances by these same counts
    // without testing the array's end.
    if (indexSum != indexTotal) {
        throw PictureFormatError(LayerText(layer.headName) + ": block index counts add up to " +
                                 std::to_string(indexSum) + ", the layer has " +
                                 std::to_string(indexTotal) + " indices");
    }
    // Indices are numbered within the layer, not within the block. With blocks of 4 and 3 vertices
    // and 6 and 3 indices, the first six indices must lie in 0 to 3 and the next three in 4 to 6.
    // Vertices after the last block belong to decorations, and no block may use them.
    std::size_t at = 0;
    int vertexBegin = 0;
    for (int block = 0; block < blockNum; ++block) {
        const int vertexEnd = vertexBegin + layer.blockVertices[static_cast<std::size_t>(block)];
        const std::size_t indexEnd =
            at + static_cast<std::size_t>(layer.blockIndices[static_cast<std::size_t>(block)]);
        for (; at < indexEnd; ++at) {
            const int index = layer.indicesInt[at];
            if (index < vertexBegin || index >= vertexEnd) {
                throw PictureFormatError(
                    LayerText(layer.headName) + ": block " + std::to_string(block) +
                    " uses vertex " + std::to_string(index) + " outside its own vertices " +
                    std::to_string(vertexBegin) + ".." + std::to_string(vertexEnd - 1));
            }
        }
        vertexBegin = vertexEnd;
    }
}

// Maps positions to 0 to 100 across the picture, not 0 to 1. At a width of 2000 the divisor is 20,
// so x = 500 gives u = 25.
void FillUvs(SvgHeadInfo& layer, engine::Vector2 svgSize) {
    const float uDivisor = svgSize.x * 0.01f;
    const float vDivisor = svgSize.y * 0.01f;
    layer.uvs.resize(layer.verticesV3.size());
    for (std::size_t i = 0; i < layer.verticesV3.size(); ++i) {
        layer.uvs[i] =
            engine::Vector2(layer.verticesV3[i].x / uDivisor, layer.verticesV3[i].y / vDivisor);
    }
}

// The payload lives only for this call. That is enough because ReadHead copies the vertices and
// indices into the picture and keeps no view of the buffer.
std::shared_ptr<SvgHead> ReadFile(std::span<const std::uint8_t> file) {
    const Payload payload = Decompress(file);
    return ReadHead(payload.View());
}

}  // namespace PictureReader
