/*
 * Checks that picture payloads built byte by byte decode to the expected SvgHead, and that damaged
 * ones raise PictureFormatError. Most tests chain PictureBytes calls, which append a head, layers,
 * records, vertices and indices in the order the reader consumes them, and pass the raw bytes to
 * ReadHead. The last two tests start from the compressed container instead and go through
 * Decompress and ReadFile. MixedPicture supplies one payload with line, block and decoration
 * layers, used whole for the field checks and cut at each length for the refusal checks.
 */
#include "game/coloring/PictureReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/coloring/PictureWriter.h"
#include "tests/game/coloring/BadPictures.h"

namespace {

using ::testing::HasSubstr;

// Starts from the uncompressed payload, so the tests using it exercise the record parsing alone,
// without the container step.
std::shared_ptr<SvgHead> Read(const PictureBytes& p) {
    return PictureReader::ReadHead(p.bytes);
}

// With no line layer to supply a colour, backLineColor stays at opaque black.
TEST(PictureReader, NoLayersGivesSizeOnly) {
    PictureBytes p;
    p.Head(0, 1024, 768);
    const auto picture = Read(p);
    EXPECT_EQ(picture->svgSize, engine::Vector2(1024, 768));
    EXPECT_TRUE(picture->heads.empty());
    EXPECT_TRUE(picture->headsDict.empty());
    EXPECT_EQ(picture->allBlockCount, 0);
    EXPECT_FALSE(picture->isPic);
    EXPECT_FALSE(picture->hasDecoration);
    EXPECT_EQ(picture->backLineColor, (PictureColor{0, 0, 0, 1}));
}

// A line layer, a block layer and a decoration layer, then a second line layer; decorationsAt,
// when given, receives the offset of the decoration records.
PictureBytes MixedPicture(std::size_t* decorationsAt = nullptr) {
    // Append order matters: a layer's header comes first, then its records, vertices and indices,
    // and the counts given to Layer must match what follows or the reader takes the next header
    // from the wrong offset.
    PictureBytes p;
    p.Head(4, 200, 100)
        .Layer("outline", 0, 0, 3, 3, 0, 0.25f, 0.5f, 0.75f)
        .HalfVertex(0, 0)
        .HalfVertex(1, 0)
        .HalfVertex(0, 1)
        .Indices({0, 1, 2});
    const PictureBytes square = TwoBlockSquare();
    // Reuse the square's layer bytes after its 52-byte head.
    p.bytes.insert(p.bytes.end(), square.bytes.begin() + JasonSvgHead::kSize, square.bytes.end());
    // Four vertices, six indices and two decoration records are announced here; the two records
    // below split the vertices 3 + 1.
    p.Layer("deco", 2, 0, 4, 6, 2);
    // Taken after the layer header is appended and before the first record, so the offset is that
    // of the first record's first byte.
    if (decorationsAt) {
        *decorationsAt = p.bytes.size();
    }
    p.Decoration(0, 1, 0, 3)
        .Decoration(1, 1, 0, 1)
        .HalfVertex(0.5f, 0.5f)
        .HalfVertex(1, 0.5f)
        .HalfVertex(1, 1)
        .HalfVertex(2, 1)
        .Indices({0, 1, 2, 1, 2, 3})
        .Layer("outline2", 0, 0, 0, 0, 0, 1, 1, 1);
    return p;
}

TEST(PictureReader, ReadsEveryFieldOfEveryLayerKind) {
    const auto picture = Read(MixedPicture());
    EXPECT_EQ(picture->heads, (std::vector<std::string>{"outline", "blocks", "deco", "outline2"}));
    EXPECT_EQ(picture->blocks, (std::vector<std::string>{"blocks"}));
    EXPECT_EQ(picture->allBlockCount, 2);  // decoration parts are not blocks
    EXPECT_TRUE(picture->hasDecoration);
    EXPECT_EQ(picture->backLineColor, (PictureColor{0.25f, 0.5f, 0.75f, 1}));  // first line layer

    const SvgHeadInfo& line = picture->headsDict.at("outline");
    EXPECT_TRUE(line.isLineNormal());
    // A line layer keeps its three vertices but gets no texture coordinates, unlike the block and
    // decoration layers below.
    EXPECT_EQ(line.verticesV3.size(), 3u);
    EXPECT_TRUE(line.uvs.empty());
    EXPECT_EQ(line.indicesInt, (std::vector<int>{0, 1, 2}));

    const SvgHeadInfo& blocks = picture->headsDict.at("blocks");
    EXPECT_TRUE(blocks.isBlock());
    EXPECT_EQ(blocks.headMat, 7);
    EXPECT_EQ(blocks.allNum, 2);
    EXPECT_EQ(blocks.txtPos, (std::vector<engine::Vector3>{{0.5f, 0.25f, 0}, {1.5f, 0.75f, 0}}));
    EXPECT_EQ(blocks.txtSize[1], engine::Vector2(0.25f, 0.125f));
    EXPECT_EQ(blocks.blockColor, (std::vector<PictureColor>{{1, 0, 0, 1}, {0, 0, 1, 1}}));
    EXPECT_EQ(blocks.blockVertices, (std::vector<int>{3, 3}));
    EXPECT_EQ(blocks.blockIndices, (std::vector<int>{3, 3}));
    // ASSERT rather than EXPECT, because the next lines index element 5 and would run past a
    // shorter vector.
    ASSERT_EQ(blocks.verticesV3.size(), 6u);
    EXPECT_EQ(blocks.verticesV3[5], engine::Vector3(2, 1, 0));
    // Texture coordinate = position / (size / 100): (2, 1) is the top-right corner of 200x100.
    EXPECT_EQ(blocks.uvs[5], engine::Vector2(1, 1));
    EXPECT_EQ(blocks.uvs[1], engine::Vector2(0.5f, 0));
    EXPECT_EQ(blocks.drawNum, 0);

    const SvgHeadInfo& deco = picture->headsDict.at("deco");
    EXPECT_TRUE(deco.isDecoration());
    EXPECT_EQ(deco.decorationLineColor, (std::vector<PictureColor>{{0, 1, 0, 1}, {1, 1, 0, 1}}));
    // The per-part vertex counts of a decoration land in blockVertices, the same field block
    // layers use; 3 + 1 accounts for the layer's four vertices.
    EXPECT_EQ(deco.blockVertices, (std::vector<int>{3, 1}));
    EXPECT_EQ(deco.uvs.size(), 4u);

    const SvgHeadInfo& last = picture->headsDict.at("outline2");
    EXPECT_TRUE(last.verticesV3.empty());
    EXPECT_EQ(last.headColor, (PictureColor{1, 1, 1, 1}));
}

// The first layer claims 12 indices but has no vertices and no index bytes follow it. Had the
// reader skipped bytes for those indices, the header of "next" would be read from the wrong place
// and its vertex would not come out as (0.5, 0.5).
TEST(PictureReader, LayerWithoutVerticesHasNoIndexBytesWhateverItsCount) {
    PictureBytes p;
    p.Head(2, 100, 100)
        .Layer("empty", 0, 0, 0, 12)
        .Layer("next", 0, 0, 1, 0)
        .HalfVertex(0.5f, 0.5f);
    const auto picture = Read(p);
    EXPECT_TRUE(picture->headsDict.at("empty").indicesInt.empty());
    EXPECT_EQ(picture->headsDict.at("next").verticesV3.at(0), engine::Vector3(0.5f, 0.5f, 0));
}

// The fourth Head argument turns half precision off. Values such as 0.3 are not exact as halfs, so
// exact equality shows that full floats were read, and a correct layer "b" shows that the two
// vertices of "a" advanced the position by 16 bytes.
TEST(PictureReader, FloatVerticesTakeEightBytes) {
    PictureBytes p;
    p.Head(2, 100, 100, false)
        .Layer("a", 0, 0, 2, 0)
        .FloatVertex(0.1f, 0.2f)
        .FloatVertex(0.3f, 0.7f)
        .Layer("b", 0, 0, 1, 0)
        .FloatVertex(0.123456f, 0.5f);
    const auto picture = Read(p);
    EXPECT_EQ(picture->headsDict.at("a").verticesV3[1], engine::Vector3(0.3f, 0.7f, 0));
    EXPECT_EQ(picture->headsDict.at("b").verticesV3[0], engine::Vector3(0.123456f, 0.5f, 0));
}

TEST(PictureReader, LayerNamesUseTheirWholeFieldAndTrailingBytesAreIgnored) {
    // 49 characters plus the terminating zero fill the 50-byte name field exactly.
    const std::string longest(49, 'n');
    PictureBytes p;
    p.Head(2, 100, 100).Layer(longest, 0, 0, 0, 0).Layer("\xE5\x9B\xBE", 0, 0, 0, 0);
    // Three bytes beyond the last layer belong to no record and must not cause a refusal.
    p.bytes.insert(p.bytes.end(), {1, 2, 3});
    const auto picture = Read(p);
    EXPECT_EQ(picture->heads, (std::vector<std::string>{longest, "\xE5\x9B\xBE"}));

    // A name field with no zero byte keeps its 50 bytes instead of reading on.
    PictureBytes unterminated;
    unterminated.Head(1, 100, 100).Layer("x", 0, 0, 0, 0);
    // Overwrites the whole name field, including its zero, of the first layer, which starts right
    // after the head.
    std::fill_n(unterminated.bytes.begin() + JasonSvgHead::kSize, 50, 'z');
    EXPECT_EQ(Read(unterminated)->heads.at(0), std::string(50, 'z'));
}

// Channels are scaled to 0..255 and rounded: 0.2 gives 51 (33 in hex) and 0.5 gives 127.5, rounded
// up to 128 (80). 0.2005 gives 51.13 and 0.501 gives 127.76, which round to the same two bytes.
TEST(PictureReader, ColoursThatRoundToOneKeyShareIt) {
    // Two halfs 1/255 apart at the same 8-bit value give one key.
    EXPECT_EQ(ColorKeyOf({0.2f, 0.5f, 1.0f, 1.0f}), "3380FFFF");
    EXPECT_EQ(ColorKeyOf({0.2f, 0.5f, 1.0f, 1.0f}), ColorKeyOf({0.2005f, 0.501f, 1.0f, 1.0f}));
}

TEST(PictureReader, RefusesInconsistentPayloads) {
    for (const BadPayload& c : BadPayloads()) {
        SCOPED_TRACE(c.what);
        // A try block instead of EXPECT_THROW, since the message must be checked too: it shows
        // that the intended check refused the payload, not some other one.
        try {
            Read(c.bytes);
            ADD_FAILURE() << "read without error";
        } catch (const PictureFormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST(PictureReader, EveryCutOfAValidPayloadIsRefused) {
    std::size_t decorationsAt = 0;
    const PictureBytes full = MixedPicture(&decorationsAt);
    // The uncut payload has to be readable first; otherwise the refusals below would prove nothing
    // about the cuts.
    ASSERT_NO_THROW(Read(full));
    // The last layer is 92 bytes with nothing after it, so every shorter prefix is incomplete.
    for (std::size_t length = 0; length < full.bytes.size(); ++length) {
        const std::vector<std::uint8_t> cut(full.bytes.begin(),
                                            full.bytes.begin() + static_cast<long>(length));
        EXPECT_THROW(PictureReader::ReadHead(cut), PictureFormatError) << length;
    }
    // A cut inside the decoration records is refused by their own bound, before they are read.
    for (std::size_t length = decorationsAt; length < decorationsAt + 2 * JasonSvgDecoration::kSize;
         ++length) {
        const std::vector<std::uint8_t> cut(full.bytes.begin(),
                                            full.bytes.begin() + static_cast<long>(length));
        try {
            PictureReader::ReadHead(cut);
            ADD_FAILURE() << "read without error at " << length;
        } catch (const PictureFormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr("needs 16 bytes for its decoration records")) << length;
        }
    }
}

TEST(PictureReader, ContainerRoundTripsThroughTheWriter) {
    const std::vector<std::uint8_t> file = ValidFile();
    // The 8 bytes at offset 5 of the container hold the size of the uncompressed payload.
    EXPECT_EQ(picturebytes::I64(file.data() + 5),
              static_cast<std::int64_t>(TwoBlockSquare().bytes.size()));
    const PictureReader::Payload payload = PictureReader::Decompress(file);
    // Payload is a bare buffer with a separate size, so it is copied into a vector to compare
    // length and content in one step.
    EXPECT_EQ(std::vector<std::uint8_t>(payload.bytes.get(), payload.bytes.get() + payload.size),
              TwoBlockSquare().bytes);
    EXPECT_EQ(PictureReader::ReadFile(file)->allBlockCount, 2);
}

TEST(PictureReader, RefusesBrokenContainers) {
    // Goes through ReadFile, as these faults lie in whole container files, not just in a bare
    // payload.
    for (const BadFile& c : BadFiles()) {
        SCOPED_TRACE(c.what);
        try {
            PictureReader::ReadFile(c.file);
            ADD_FAILURE() << "read without error";
        } catch (const PictureFormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
