/*
 * Turns a picture in memory into a compressed file in two steps. WritePayload lays out the head
 * record and then, for each layer, its record, block records, decoration records, vertices and
 * indices, checking counts and names as it goes. Compress writes the 13-byte container header
 * itself and appends a raw LZMA stream. The payload must be complete before compression starts,
 * because its exact size goes into that header.
 */
#include "game/coloring/PictureWriter.h"

#include <lzma.h>

#include <set>
#include <string>

#include "game/coloring/HalfFloat.h"
#include "game/coloring/PictureReader.h"
#include "game/coloring/PictureRecords.h"

namespace PictureWriter {
namespace {

using halffloat::FromFloat;

// The message is built by the caller even when the check passes, so it must be valid to evaluate
// in both cases.
void Require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::invalid_argument("cannot write picture: " + what);
    }
}

// Refuses a count the 16-bit field cannot hold instead of letting the cast wrap: 65536 would
// otherwise be stored as 0.
std::uint16_t U16Count(std::size_t n, const std::string& what) {
    Require(n <= 65535, what + " is " + std::to_string(n) + ", above 65535");
    return static_cast<std::uint16_t>(n);
}

}  // namespace

std::vector<std::uint8_t> WritePayload(const SvgHead& picture, const PictureWriteOptions& options) {
    // Equal sizes, together with the lookup and duplicate checks in the loop, prove that both
    // containers hold exactly the same layers.
    Require(picture.heads.size() == picture.headsDict.size(), "heads and headsDict differ");
    std::vector<std::uint8_t> out(JasonSvgHead::kSize);
    JasonSvgHead head;
    head.headver = options.headver;
    head.layernum = U16Count(picture.heads.size(), "the layer count");
    head.svgWidth = FromFloat(picture.svgSize.x);
    head.svgHeight = FromFloat(picture.svgSize.y);
    head.half = options.halfVertices;
    head.Encode(out.data());

    std::set<std::string> seen;
    for (const std::string& name : picture.heads) {
        auto found = picture.headsDict.find(name);
        Require(found != picture.headsDict.end(), "layer '" + name + "' is not in headsDict");
        Require(seen.insert(name).second, "duplicate layer '" + name + "'");
        Require(
            name.size() <= JasonSvgHeadInfo::kNameBytes - 1 && name.find('\0') == std::string::npos,
            "layer name '" + name + "' is longer than 49 bytes or holds a zero byte");
        const SvgHeadInfo& layer = found->second;
        const std::size_t blocks = layer.blockIndices.size();
        const std::size_t parts = layer.decorationLineColor.size();
        // blockVertices holds one entry per block followed by one per decoration record, hence its
        // longer expected length. These checks keep the indexing in the record loops below in
        // range.
        Require(layer.txtPos.size() == blocks && layer.txtSize.size() == blocks &&
                    layer.blockColor.size() == blocks &&
                    layer.blockVertices.size() == blocks + parts,
                "layer '" + name + "' has per-block lists of different lengths");
        Require(layer.allNum == static_cast<int>(blocks),
                "layer '" + name + "' allNum differs from its blocks");

        JasonSvgHeadInfo record;
        record.layerName = name;
        record.headType = static_cast<std::uint16_t>(layer.headType);
        record.headMat = static_cast<std::uint16_t>(layer.headMat);
        record.blockNum = U16Count(blocks, "the block count of '" + name + "'");
        record.decorationNum = U16Count(parts, "the decoration count of '" + name + "'");
        record.verticesnum =
            U16Count(layer.verticesV3.size(), "the vertex count of '" + name + "'");
        record.indicesnum = static_cast<std::int32_t>(layer.indicesInt.size());
        Require(layer.indicesInt.size() <= 0x7FFFFFFF, "too many indices in '" + name + "'");
        // Geometry is written only for a layer with vertices, so indices without any would be
        // counted in the record but absent from the data.
        Require(!layer.verticesV3.empty() || layer.indicesInt.empty(),
                "layer '" + name + "' has indices but no vertices");
        record.r = FromFloat(layer.headColor.r);
        record.g = FromFloat(layer.headColor.g);
        record.b = FromFloat(layer.headColor.b);

        // Only x and y are stored, as two halfs or two floats; z is dropped.
        const std::size_t vertexBytes = options.halfVertices ? 4 : 8;
        const std::size_t start = out.size();
        // Room for the whole layer is added at once. With half vertices, 2 blocks, no decorations,
        // 3 vertices and 3 indices take 92 + 40 + 0 + 12 + 12 = 156 bytes. This sum must match
        // what the loops below write, since they go through a bare pointer.
        out.resize(start + JasonSvgHeadInfo::kSize + blocks * JasonSvgBlock::kSize +
                   parts * JasonSvgDecoration::kSize +
                   (layer.verticesV3.empty()
                        ? 0
                        : layer.verticesV3.size() * vertexBytes + layer.indicesInt.size() * 4));
        // Taken after the resize, which may move the buffer; a pointer from the previous layer
        // would be stale.
        std::uint8_t* p = out.data() + start;
        record.Encode(p);
        p += JasonSvgHeadInfo::kSize;
        for (std::size_t i = 0; i < blocks; ++i, p += JasonSvgBlock::kSize) {
            JasonSvgBlock block;
            block.x = FromFloat(layer.txtPos[i].x);
            block.y = FromFloat(layer.txtPos[i].y);
            block.width = FromFloat(layer.txtSize[i].x);
            block.height = FromFloat(layer.txtSize[i].y);
            block.r = FromFloat(layer.blockColor[i].r);
            block.g = FromFloat(layer.blockColor[i].g);
            block.b = FromFloat(layer.blockColor[i].b);
            block.vertexCount =
                U16Count(static_cast<std::size_t>(std::max(layer.blockVertices[i], 0)),
                         "a block's vertex count");
            block.indexCount = layer.blockIndices[i];
            block.Encode(p);
        }
        for (std::size_t i = 0; i < parts; ++i, p += JasonSvgDecoration::kSize) {
            JasonSvgDecoration part;
            part.r = FromFloat(layer.decorationLineColor[i].r);
            part.g = FromFloat(layer.decorationLineColor[i].g);
            part.b = FromFloat(layer.decorationLineColor[i].b);
            // Decoration counts follow the block counts: with 3 blocks, the first decoration reads
            // entry 3.
            part.vertexCount =
                U16Count(static_cast<std::size_t>(std::max(layer.blockVertices[blocks + i], 0)),
                         "a decoration's vertex count");
            part.Encode(p);
        }
        if (!layer.verticesV3.empty()) {
            for (const engine::Vector3& v : layer.verticesV3) {
                if (options.halfVertices) {
                    picturebytes::PutU16(p, FromFloat(v.x));
                    picturebytes::PutU16(p + 2, FromFloat(v.y));
                } else {
                    picturebytes::PutF32(p, v.x);
                    picturebytes::PutF32(p + 4, v.y);
                }
                p += vertexBytes;
            }
            // Indices take 32 bits each whichever vertex format is chosen.
            for (int index : layer.indicesInt) {
                picturebytes::PutI32(p, index);
                p += 4;
            }
        }
    }
    return out;
}

// Uses the raw encoder, which emits no header of its own, so the header and the encoder options
// must describe the same stream: same dictionary size, same lc/lp/pb and same payload size.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> payload, int preset) {
    lzma_options_lzma opt;
    // This liblzma call returns true on failure, here for an unsupported preset.
    if (lzma_lzma_preset(&opt, static_cast<std::uint32_t>(preset))) {
        throw std::invalid_argument("bad LZMA preset " + std::to_string(preset));
    }
    // A dictionary larger than the payload buys nothing and costs the reader memory.
    std::uint32_t dict = 4096;
    // Doubles until the payload fits or the preset's size is reached: 10000 bytes give 4096, 8192,
    // then 16384. Preset sizes are powers of two, so doubling lands on the limit without passing
    // it.
    while (dict < payload.size() && dict < opt.dict_size) {
        dict *= 2;
    }
    opt.dict_size = dict;
    // Known size, no end marker: the classic container as other tools write it.
    opt.ext_flags = 0;
    // The 64-bit size is handed over as two 32-bit halves.
    opt.ext_size_low = static_cast<std::uint32_t>(payload.size());
    opt.ext_size_high =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(payload.size()) >> 32);
    // The LZMA_VLI_UNKNOWN entry ends the filter list.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};

    std::uint8_t header[PictureReader::kContainerHeaderSize];
    // Packs the three parameters into one byte. The usual lc = 3, lp = 0, pb = 2 give (2 * 5 + 0)
    // * 9 + 3 = 93.
    header[0] = static_cast<std::uint8_t>((opt.pb * 5 + opt.lp) * 9 + opt.lc);
    picturebytes::PutU32(header + 1, opt.dict_size);
    picturebytes::PutI64(header + 5, static_cast<std::int64_t>(payload.size()));
    std::vector<std::uint8_t> out(header, header + sizeof header);
    // Leaves slack for data that does not shrink: 8000 bytes reserve 13 + 8000 + 1000 + 1024. If
    // even that fills up, the loop below grows the buffer.
    out.resize(sizeof header + payload.size() + payload.size() / 8 + 1024);

    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_ret ret = lzma_raw_encoder(&stream, filters);
    if (ret != LZMA_OK) {
        throw std::runtime_error("cannot start the LZMA encoder (" +
                                 std::to_string(static_cast<int>(ret)) + ")");
    }
    stream.next_in = payload.data();
    stream.avail_in = payload.size();
    stream.next_out = out.data() + PictureReader::kContainerHeaderSize;
    stream.avail_out = out.size() - PictureReader::kContainerHeaderSize;
    while (true) {
        // All input is present from the start, so LZMA_FINISH is passed from the first call and
        // repeated until the stream ends.
        ret = lzma_code(&stream, LZMA_FINISH);
        if (ret == LZMA_STREAM_END) {
            break;
        }
        if (ret != LZMA_OK) {
            // lzma_stream has no destructor, so the encoder's memory must be released before
            // throwing.
            lzma_end(&stream);
            throw std::runtime_error("LZMA encoding failed (" +
                                     std::to_string(static_cast<int>(ret)) + ")");
        }
        if (stream.avail_out == 0) {
            // The used length is taken before the resize changes out.size(). The resize may also
            // move the buffer, so next_out is rebuilt from the new address.
            const std::size_t used = out.size() - stream.avail_out;
            out.resize(out.size() * 2);
            stream.next_out = out.data() + used;
            stream.avail_out = out.size() - used;
        }
    }
    // total_out counts the encoder's bytes only, so the header length is added. It is read before
    // lzma_end, and the unused slack is cut off.
    out.resize(PictureReader::kContainerHeaderSize + stream.total_out);
    lzma_end(&stream);
    return out;
}

// Exceptions from both steps pass through: std::invalid_argument for a bad picture or preset,
// std::runtime_error when encoding fails.
std::vector<std::uint8_t> WriteFile(const SvgHead& picture, const PictureWriteOptions& options) {
    const std::vector<std::uint8_t> payload = WritePayload(picture, options);
    return Compress(payload, options.lzmaPreset);
}

}  // namespace PictureWriter
