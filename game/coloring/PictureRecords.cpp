/*
 * Converts the payload's fixed-size records between little-endian bytes and plain structs, one
 * field at a time at fixed offsets, so neither struct padding nor the host's byte order reaches
 * the file. Decode and Encode of a record must keep the same offsets. Neither checks bounds: the
 * caller supplies kSize bytes at p, which ByteToStructure verifies before it decodes. Half-float
 * fields pass through as raw bits.
 */
#include "game/coloring/PictureRecords.h"

#include <algorithm>

using namespace picturebytes;

JasonSvgHead JasonSvgHead::Decode(const std::uint8_t* p) {
    JasonSvgHead h;
    h.headver = U16(p);
    // Flags take four bytes and any nonzero value is true, so a stored 2 reads as true and is
    // written back as 1.
    h.isPic = U32(p + 4) != 0;
    h.layernum = U16(p + 8);
    h.svgWidth = U16(p + 10);
    h.svgHeight = U16(p + 12);
    h.half = U32(p + 16) != 0;
    for (int i = 0; i < 8; ++i) {
        h.yuliu[i] = I32(p + 20 + 4 * i);
    }
    return h;
}

void JasonSvgHead::Encode(std::uint8_t* p) const {
    // Bytes 2-3 and 14-15 belong to no field; clearing the record first gives them a fixed value.
    std::memset(p, 0, kSize);
    PutU16(p, headver);
    PutU32(p + 4, isPic ? 1 : 0);
    PutU16(p + 8, layernum);
    PutU16(p + 10, svgWidth);
    PutU16(p + 12, svgHeight);
    PutU32(p + 16, half ? 1 : 0);
    for (int i = 0; i < 8; ++i) {
        PutI32(p + 20 + 4 * i, yuliu[i]);
    }
}

JasonSvgHeadInfo JasonSvgHeadInfo::Decode(const std::uint8_t* p) {
    JasonSvgHeadInfo info;
    // A name without its zero byte keeps all 50 bytes rather than reading on.
    const void* end = std::memchr(p, 0, kNameBytes);
    const std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - p) : kNameBytes;
    info.layerName.assign(reinterpret_cast<const char*>(p), length);
    info.headType = U16(p + 50);
    info.headMat = U16(p + 52);
    info.blockNum = U16(p + 54);
    info.verticesnum = U16(p + 56);
    info.indicesnum = I32(p + 60);
    info.r = U16(p + 64);
    info.g = U16(p + 66);
    info.b = U16(p + 68);
    info.decorationNum = U16(p + 70);
    for (int i = 0; i < 5; ++i) {
        info.yuliu[i] = I32(p + 72 + 4 * i);
    }
    return info;
}

void JasonSvgHeadInfo::Encode(std::uint8_t* p) const {
    // Clears the gap at bytes 58-59 and pads the name field with zeros.
    std::memset(p, 0, kSize);
    // Copies at most 49 bytes, so the last name byte stays zero and Decode finds an end. A longer
    // name is cut here without an error; WritePayload refuses it earlier.
    std::memcpy(p, layerName.data(), std::min(layerName.size(), kNameBytes - 1));
    PutU16(p + 50, headType);
    PutU16(p + 52, headMat);
    PutU16(p + 54, blockNum);
    PutU16(p + 56, verticesnum);
    PutI32(p + 60, indicesnum);
    PutU16(p + 64, r);
    PutU16(p + 66, g);
    PutU16(p + 68, b);
    PutU16(p + 70, decorationNum);
    for (int i = 0; i < 5; ++i) {
        PutI32(p + 72 + 4 * i, yuliu[i]);
    }
}

JasonSvgBlock JasonSvgBlock::Decode(const std::uint8_t* p) {
    JasonSvgBlock b;
    b.x = U16(p);
    b.y = U16(p + 2);
    b.width = U16(p + 4);
    b.height = U16(p + 6);
    b.r = U16(p + 8);
    b.g = U16(p + 10);
    b.b = U16(p + 12);
    b.vertexCount = U16(p + 14);
    b.indexCount = I32(p + 16);
    return b;
}

// The fields cover all 20 bytes, so there is no gap to clear first.
void JasonSvgBlock::Encode(std::uint8_t* p) const {
    PutU16(p, x);
    PutU16(p + 2, y);
    PutU16(p + 4, width);
    PutU16(p + 6, height);
    PutU16(p + 8, r);
    PutU16(p + 10, g);
    PutU16(p + 12, b);
    PutU16(p + 14, vertexCount);
    PutI32(p + 16, indexCount);
}

JasonSvgDecoration JasonSvgDecoration::Decode(const std::uint8_t* p) {
    JasonSvgDecoration d;
    d.r = U16(p);
    d.g = U16(p + 2);
    d.b = U16(p + 4);
    d.vertexCount = U16(p + 6);
    return d;
}

void JasonSvgDecoration::Encode(std::uint8_t* p) const {
    PutU16(p, r);
    PutU16(p + 2, g);
    PutU16(p + 4, b);
    PutU16(p + 6, vertexCount);
}
