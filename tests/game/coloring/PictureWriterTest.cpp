/*
 * Checks PictureWriter against both the reader and the byte layout. SamplePicture builds an
 * SvgHead with one layer of each kind, which is written and read back for a field-by-field
 * comparison, inspected at fixed offsets, or broken in one way per case to provoke a refusal. The
 * round trip alone would miss an error that writer and reader share, which is what the offset test
 * is for. Comparisons are exact, so the sample's values must survive conversion to half precision.
 */
#include "game/coloring/PictureWriter.h"

#include <gtest/gtest.h>

#include "game/coloring/PictureReader.h"
#include "tests/game/coloring/PictureBytes.h"

namespace {

// A picture whose every value is exact in half precision.
SvgHead SamplePicture() {
    SvgHead picture;
    picture.svgSize = engine::Vector2(512, 256);
    // Registers a layer in both heads, which keeps the order, and headsDict, which holds the data.
    // The returned reference for "line" is used again after two more layers are added, so
    // headsDict must keep references valid as it grows.
    auto add = [&](const std::string& name, int type) -> SvgHeadInfo& {
        picture.heads.push_back(name);
        SvgHeadInfo& layer = picture.headsDict[name];
        layer.headName = name;
        layer.headType = type;
        return layer;
    };
    SvgHeadInfo& line = add("line", 0);
    line.headColor = {0.5f, 0.25f, 0.125f, 1};
    SvgHeadInfo& blocks = add("blocks", 1);
    blocks.headMat = 2;
    for (int b = 0; b < 3; ++b) {
        const float x = static_cast<float>(b);
        blocks.txtPos.emplace_back(x + 0.5f, 0.5f, 0.0f);
        blocks.txtSize.emplace_back(0.25f, 0.125f);
        // Quarters stay exact as halfs and give each block its own colour: (0, 1), (0.25, 0.75)
        // and (0.5, 0.5) in red and green.
        blocks.blockColor.push_back({x / 4, 1 - x / 4, 0.5f, 1});
        blocks.blockVertices.push_back(4);
        blocks.blockIndices.push_back(6);
        // Indices count from the start of the layer, not of the block: block 1 has base 4 and gets
        // 4, 5, 6, 4, 6, 7.
        const int base = b * 4;
        for (auto [vx, vy] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
            blocks.verticesV3.emplace_back(x + vx, vy, 0.0f);
            // Divides by size / 100, here 5.12 and 2.56 for 512x256, as the reader does when it
            // derives texture coordinates; they are compared exactly, so the arithmetic must agree
            // to the last bit.
            blocks.uvs.emplace_back((x + vx) / 5.12f, vy / 2.56f);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) {
            blocks.indicesInt.push_back(base + i);
        }
        blocks.allNum++;
    }
    picture.blocks.push_back("blocks");
    picture.allBlockCount = 3;
    SvgHeadInfo& deco = add("deco", 2);
    deco.decorationLineColor.push_back({1, 1, 1, 1});
    deco.blockVertices.push_back(3);
    deco.verticesV3 = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    deco.uvs = {{0, 0}, {1 / 5.12f, 0}, {0, 1 / 2.56f}};
    deco.indicesInt = {0, 1, 2};
    picture.hasDecoration = true;
    picture.backLineColor = line.headColor;
    return picture;
}

void ExpectSamePicture(const SvgHead& a, const SvgHead& b) {
    EXPECT_EQ(a.heads, b.heads);
    EXPECT_EQ(a.blocks, b.blocks);
    EXPECT_EQ(a.allBlockCount, b.allBlockCount);
    EXPECT_EQ(a.hasDecoration, b.hasDecoration);
    EXPECT_EQ(a.backLineColor, b.backLineColor);
    EXPECT_EQ(a.svgSize, b.svgSize);
    for (const auto& [name, la] : a.headsDict) {
        // A layer absent from b makes at() throw, which ends the test as a failure.
        const SvgHeadInfo& lb = b.headsDict.at(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(la.headType, lb.headType);
        EXPECT_EQ(la.headMat, lb.headMat);
        EXPECT_EQ(la.allNum, lb.allNum);
        EXPECT_EQ(la.headColor, lb.headColor);
        EXPECT_EQ(la.txtPos, lb.txtPos);
        EXPECT_EQ(la.txtSize, lb.txtSize);
        EXPECT_EQ(la.blockColor, lb.blockColor);
        EXPECT_EQ(la.blockVertices, lb.blockVertices);
        EXPECT_EQ(la.blockIndices, lb.blockIndices);
        EXPECT_EQ(la.decorationLineColor, lb.decorationLineColor);
        EXPECT_EQ(la.verticesV3, lb.verticesV3);
        EXPECT_EQ(la.uvs, lb.uvs);
        EXPECT_EQ(la.indicesInt, lb.indicesInt);
    }
}

TEST(PictureWriter, FilesReadBackAsWrittenWithHalfAndFloatVertices) {
    const SvgHead picture = SamplePicture();
    for (bool halfVertices : {true, false}) {
        SCOPED_TRACE(halfVertices);
        PictureWriteOptions options;
        options.halfVertices = halfVertices;
        const auto file = PictureWriter::WriteFile(picture, options);
        // The shared pointer returned by ReadFile is a temporary that lives until the call ends,
        // so dereferencing it here is valid.
        ExpectSamePicture(picture, *PictureReader::ReadFile(file));
    }
}

TEST(PictureWriter, PayloadLaysOutRecordsAtTheirOffsets) {
    PictureWriteOptions options;
    options.headver = 9;
    const auto payload = PictureWriter::WritePayload(SamplePicture(), options);
    const std::uint8_t* p = payload.data();
    EXPECT_EQ(picturebytes::U16(p), 9);
    EXPECT_EQ(picturebytes::U16(p + 8), 3);                           // layernum
    EXPECT_EQ(picturebytes::U16(p + 10), halffloat::FromFloat(512));  // svgWidth
    EXPECT_EQ(picturebytes::U32(p + 16), 1u);                         // half vertices
    const std::uint8_t* line = p + 52;
    // Building the string from a bare pointer relies on the zero that ends the name within its
    // field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(line)), "line");
    const std::uint8_t* blocks = line + 92;         // the line layer has no records and no vertices
    EXPECT_EQ(picturebytes::U16(blocks + 50), 1);   // headType
    EXPECT_EQ(picturebytes::U16(blocks + 54), 3);   // blockNum
    EXPECT_EQ(picturebytes::U16(blocks + 56), 12);  // verticesnum
    EXPECT_EQ(picturebytes::I32(blocks + 60), 18);  // indicesnum
    // Block records follow the 92-byte layer header. Each is 20 bytes, ending with a 16-bit vertex
    // count at 14 and a 32-bit index count at 16.
    const std::uint8_t* firstBlock = blocks + 92;
    EXPECT_EQ(picturebytes::U16(firstBlock + 14), 4);
    EXPECT_EQ(picturebytes::I32(firstBlock + 16), 6);
    // Header, three block records, 12 half vertices and 18 indices of 4 bytes each: 92 + 60 + 48 +
    // 72 = 272. The decoration layer comes to 124, so the whole payload is 52 + 92 + 272 + 124 =
    // 540 bytes.
    const std::size_t blockLayerBytes = 92 + 3 * 20 + 12 * 4 + 18 * 4;
    const std::size_t decoLayerBytes = 92 + 8 + 3 * 4 + 3 * 4;
    EXPECT_EQ(payload.size(), 52 + 92 + blockLayerBytes + decoLayerBytes);
}

TEST(PictureWriter, RefusesPicturesTheFormatCannotHold) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*breakIt)(SvgHead&);
    };
    const Case cases[] = {
        {"50-byte layer name",
         [](SvgHead& p) {
             // The name is changed in heads and in the map key alike, so its length is the only
             // thing wrong and not a missing layer. 50 bytes would leave no room for the
             // terminating zero.
             const std::string name(50, 'x');
             p.heads[0] = name;
             p.headsDict[name] = p.headsDict.at("line");
             p.headsDict.erase("line");
         }},
        {"more than 65535 vertices",
         [](SvgHead& p) { p.headsDict.at("line").verticesV3.resize(65536); }},
        {"per-block lists of different lengths",
         [](SvgHead& p) { p.headsDict.at("blocks").txtPos.pop_back(); }},
        {"layer missing from the map", [](SvgHead& p) { p.heads.push_back("ghost"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case breaks a fresh sample, so one case's damage cannot cause the next one's
        // refusal.
        SvgHead picture = SamplePicture();
        c.breakIt(picture);
        EXPECT_THROW(PictureWriter::WritePayload(picture), std::invalid_argument);
    }
}

}  // namespace
