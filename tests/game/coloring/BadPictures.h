/*
 * Supplies two tables of bad input for tests to loop over: unpacked payloads whose counts or
 * indices contradict each other, and whole files whose header or compressed stream is damaged.
 * Each row joins the bytes with a short name for the case and the error text expected for it.
 * Payloads are put together with PictureBytes, while the file rows, apart from the empty one,
 * start from one valid compressed file and spoil a single thing in it.
 */
#pragma once
// Broken picture payloads and files, one per reason the reader refuses them, shared by the
// reader and loader tests.

#include <cstdint>
#include <vector>

#include "game/coloring/PictureWriter.h"
#include "tests/game/coloring/PictureBytes.h"

// The message is just a part of the expected error text, so a row can name the numbers that matter
// and leave the wording around them free.
struct BadPayload {
    const char* what;
    PictureBytes bytes;
    const char* message;
};

inline std::vector<BadPayload> BadPayloads() {
    std::vector<BadPayload> cases;
    {
        PictureBytes p;
        p.bytes.resize(51);
        cases.push_back({"head record cut", p, "too short"});
    }
    {
        PictureBytes p;
        // The head declares two layers but one follows, so the bytes end where the second should
        // start.
        p.Head(2, 100, 100).Layer("a", 0, 0, 0, 0);
        cases.push_back({"fewer layers than declared", p, "too short"});
    }
    {
        PictureBytes p;
        p.Head(2, 100, 100).Layer("same", 0, 0, 0, 0).Layer("same", 1, 0, 0, 0);
        cases.push_back({"duplicate layer name", p, "duplicate layer 'same'"});
    }
    // The first argument is one block's index count and the second one block's vertex count; the
    // other block keeps 3 of each. The layer holds six of both, so 4 + 3 = 7 here and 6 + 3 = 9 in
    // the next row contradict it.
    cases.push_back({"block vertex counts exceed the layer's", TwoBlockSquare(3, 4),
                     "vertex counts add up to 7"});
    cases.push_back(
        {"block index counts exceed the layer's", TwoBlockSquare(6), "index counts add up to 9"});
    // Vertices 0 to 2 belong to block 0 and 3 to 5 to block 1. The last index, 0, exists in the
    // layer but not in its own block, so a check against the layer's size alone would let it pass.
    cases.push_back({"index in the other block's vertices",
                     TwoBlockSquare(3, 3, {0, 1, 2, 3, 4, 0}),
                     "block 1 uses vertex 0 outside its own vertices 3..5"});
    cases.push_back({"index past the layer's vertices", TwoBlockSquare(3, 3, {0, 1, 2, 3, 4, 6}),
                     "uses vertex 6"});
    cases.push_back(
        {"negative index", TwoBlockSquare(3, 3, {0, -1, 2, 3, 4, 5}), "uses vertex -1"});
    cases.push_back({"negative block index count", TwoBlockSquare(-3), "negative index count -3"});
    {
        PictureBytes p;
        p.Head(1, 100, 100).Layer("neg", 0, 0, 1, -4).HalfVertex(0, 0);
        cases.push_back({"negative layer index count", p, "negative index count -4"});
    }
    {
        PictureBytes p;
        // Two vertices allow the indices 0 and 1, so the third index is the first one out of
        // range.
        p.Head(1, 100, 100)
            .Layer("line", 0, 0, 2, 3)
            .HalfVertex(0, 0)
            .HalfVertex(1, 1)
            .Indices({0, 1, 2});
        cases.push_back({"line layer index past its vertices", p, "index 2 at position 2"});
    }
    {
        PictureBytes p;
        // The layer declares three vertices, but its two decorations claim two each, which makes
        // 4.
        p.Head(1, 100, 100)
            .Layer("deco", 2, 0, 3, 0, 2)
            .Decoration(1, 0, 0, 2)
            .Decoration(0, 1, 0, 2);
        p.HalfVertex(0, 0).HalfVertex(1, 0).HalfVertex(1, 1);
        cases.push_back(
            {"decoration vertex counts differ from the layer's", p, "vertex counts add up to 4"});
    }
    {
        PictureBytes p;
        // The largest unsigned 16-bit and signed 32-bit counts with no data behind them. The
        // reader has to compare the counts with the bytes it really has.
        p.Head(1, 100, 100).Layer("huge", 0, 0, 65535, 0x7FFFFFFF);
        cases.push_back({"counts far beyond the payload", p, "needs"});
    }
    return cases;
}

struct BadFile {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* message;
};

// A valid file from the writer.
inline std::vector<std::uint8_t> ValidFile() {
    return PictureWriter::Compress(TwoBlockSquare().bytes);
}

// The 13-byte header is one properties byte, four bytes of dictionary size and eight bytes of
// payload size, so the size starts at offset 5. The stream itself is left unchanged.
inline void SetDeclaredSize(std::vector<std::uint8_t>& file, std::int64_t size) {
    picturebytes::PutI64(file.data() + 5, size);
}

inline std::vector<BadFile> BadFiles() {
    std::vector<BadFile> cases;
    cases.push_back({"empty file", {}, "shorter than its 13-byte header"});
    {
        auto f = ValidFile();
        f.resize(12);
        cases.push_back({"12 bytes", f, "shorter than its 13-byte header"});
    }
    {
        auto f = ValidFile();
        f.resize(f.size() - 4);
        cases.push_back({"stream cut", f, "ends after"});
    }
    {
        auto f = ValidFile();
        // Starting at 14 leaves the header and the stream's first byte intact, so the damage is
        // met while decoding and not in the header checks.
        for (std::size_t i = 14; i < f.size(); ++i) {
            f[i] ^= 0xA5;
        }
        cases.push_back({"scrambled stream", f, ""});
    }
    {
        auto f = ValidFile();
        // The byte packs the three settings as (pb * 5 + lp) * 9 + lc, which is at most (4 * 5 +
        // 4) * 9 + 8 = 224.
        f[0] = 231;  // lc/lp/pb out of range
        cases.push_back({"bad properties", f, "broken picture file"});
    }
    {
        auto f = ValidFile();
        // Ten bytes too many make the decoder run out of stream. Ten too few, in the next row,
        // leave data over after the payload is full, which is reported differently.
        SetDeclaredSize(f, static_cast<std::int64_t>(TwoBlockSquare().bytes.size()) + 10);
        cases.push_back({"declared size too large", f, "ends after"});
    }
    {
        auto f = ValidFile();
        SetDeclaredSize(f, static_cast<std::int64_t>(TwoBlockSquare().bytes.size()) - 10);
        cases.push_back({"declared size too small", f, "corrupt LZMA data"});
    }
    {
        auto f = ValidFile();
        // LZMA writes -1 for a length that is not known in advance; this reader insists on a
        // declared one.
        SetDeclaredSize(f, -1);
        cases.push_back({"unknown size", f, "declares no payload size"});
    }
    {
        auto f = ValidFile();
        // One byte over the limit, so the row tests the exact boundary.
        SetDeclaredSize(f, 256ll * 1024 * 1024 + 1);
        cases.push_back({"above 256 MiB", f, "above the 256 MiB limit"});
    }
    {
        auto f = ValidFile();
        picturebytes::PutU32(f.data() + 1, 0xFFFFFFFFu);
        cases.push_back({"4 GiB dictionary", f, "dictionary too large"});
    }
    return cases;
}
