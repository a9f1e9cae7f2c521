/*
 * Builds the bytes of an uncompressed picture through chained calls that follow the order of the
 * format: the head, then for each layer its record, its blocks or decorations, its vertices and
 * its indices. The counts passed to Head, Layer and Block are written as given and not compared
 * with what is appended later, so keeping them in step, or breaking them on purpose, is up to the
 * caller.
 */
#pragma once
// Hand-built picture payloads for the reader tests: each call appends one record, so a test
// can lay out exactly the bytes it needs, broken ones included.

#include <cstdint>
#include <string>
#include <vector>

#include "game/coloring/HalfFloat.h"
#include "game/coloring/PictureRecords.h"

struct PictureBytes {
    std::vector<std::uint8_t> bytes;

    // Rounds to the nearest half float, so a value such as 0.1f is stored only approximately.
    static std::uint16_t H(float f) { return halffloat::FromFloat(f); }

    // The layer count is fixed here, before a layer exists. halfVertices tells the reader which
    // vertex form to expect: HalfVertex calls if true, FloatVertex calls if false.
    PictureBytes& Head(std::uint16_t layers, float width, float height, bool halfVertices = true) {
        JasonSvgHead head;
        head.headver = 3;
        head.layernum = layers;
        head.svgWidth = H(width);
        head.svgHeight = H(height);
        head.half = halfVertices;
        return Put(head);
    }

    PictureBytes& Layer(const std::string& name, std::uint16_t type, std::uint16_t blocks,
                        std::uint16_t vertices, std::int32_t indices, std::uint16_t decorations = 0,
                        float r = 0, float g = 0, float b = 0) {
        JasonSvgHeadInfo info;
        info.layerName = name;
        info.headType = type;
        info.headMat = 7;
        info.blockNum = blocks;
        info.verticesnum = vertices;
        info.indicesnum = indices;
        info.decorationNum = decorations;
        info.r = H(r);
        info.g = H(g);
        info.b = H(b);
        return Put(info);
    }

    PictureBytes& Block(float x, float y, float w, float h, float r, float g, float b,
                        std::uint16_t vertices, std::int32_t indices) {
        JasonSvgBlock block{H(x), H(y), H(w), H(h), H(r), H(g), H(b), vertices, indices};
        return Put(block);
    }

    PictureBytes& Decoration(float r, float g, float b, std::uint16_t vertices) {
        JasonSvgDecoration part{H(r), H(g), H(b), vertices};
        return Put(part);
    }

    PictureBytes& HalfVertex(float x, float y) {
        U16(H(x));
        return U16(H(y));
    }

    // Takes 8 bytes per vertex where HalfVertex takes 4, and keeps the coordinates at full float
    // precision.
    PictureBytes& FloatVertex(float x, float y) {
        std::uint8_t p[8];
        picturebytes::PutF32(p, x);
        picturebytes::PutF32(p + 4, y);
        bytes.insert(bytes.end(), p, p + 8);
        return *this;
    }

    // Indices are signed 32-bit values, so a test can also write a negative one.
    PictureBytes& Indices(std::initializer_list<std::int32_t> list) {
        for (std::int32_t i : list) {
            std::uint8_t p[4];
            picturebytes::PutI32(p, i);
            bytes.insert(bytes.end(), p, p + 4);
        }
        return *this;
    }

    PictureBytes& U16(std::uint16_t v) {
        // Low byte first whatever the machine: 0x3C00 becomes 00 3C.
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }

    template <typename T>
    PictureBytes& Put(const T& record) {
        // The place is kept as an offset, because resize may move the buffer; data() is asked
        // again afterwards.
        const std::size_t at = bytes.size();
        bytes.resize(at + T::kSize);
        record.Encode(bytes.data() + at);
        return *this;
    }
};

// A valid two-block layer (a unit square split into two triangles, one per block) whose
// geometry tests can break one field at a time.
inline PictureBytes TwoBlockSquare(std::int32_t secondBlockIndices = 3,
                                   std::uint16_t secondBlockVertices = 3,
                                   std::initializer_list<std::int32_t> indices = {0, 1, 2, 3, 4,
                                                                                  5}) {
    PictureBytes p;
    // The layer declares 6 vertices and 6 indices, 3 of each per block. Passing 4 as
    // secondBlockVertices makes the blocks add up to 7 while the layer still says 6. Indices count
    // through the whole layer, so the second block uses 3 to 5.
    p.Head(1, 200, 100)
        .Layer("blocks", 1, 2, 6, 6)
        .Block(0.5f, 0.25f, 0.25f, 0.125f, 1, 0, 0, 3, 3)
        .Block(1.5f, 0.75f, 0.25f, 0.125f, 0, 0, 1, secondBlockVertices, secondBlockIndices)
        .HalfVertex(0, 0)
        .HalfVertex(1, 0)
        .HalfVertex(1, 1)
        .HalfVertex(1, 0)
        .HalfVertex(2, 0)
        .HalfVertex(2, 1)
        .Indices(indices);
    return p;
}
