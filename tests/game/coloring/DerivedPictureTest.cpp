/*
 * Checks that pictures and images written as derived files come back unchanged, and that damaged,
 * stale or foreign files are refused with a telling message. A picture goes from the reader
 * through EncodePicture and DecodePicture under one shared key and is then compared with its
 * source; an image takes the same way through EncodeImage and DecodeImage. The refusal tests run
 * tables of Damage entries, each spoiling a fresh copy of one good file. Where the damage must get
 * past the checksums to reach a later check, Reseal has to run after the edit.
 */
#include "game/coloring/DerivedPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "game/coloring/PictureReader.h"
#include "tests/game/coloring/BadPictures.h"
#include "tests/game/coloring/SamePicture.h"

namespace {

using DerivedPicture::SourceKey;

// The key joins the source's file name with a stamp of its size and its modification time in
// nanoseconds. Decoding must be given the same key as encoding, or the file counts as stale.
const SourceKey kKey{"p1.jvg", {1234, 1'700'000'000'123'456'789}};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Recomputes both checksums after a test changed fields on purpose, so that only the change
// itself can be what the decoder refuses.
void Reseal(std::vector<std::uint8_t>& file, std::size_t nameBytes) {
    // The name is padded to a multiple of eight bytes: the six characters of "p1.jvg" take (6 + 7)
    // / 8 * 8 = 8 bytes, so the body starts 8 bytes after the fixed header.
    const std::size_t bodyStart = DerivedPicture::kHeaderBytes + (nameBytes + 7) / 8 * 8;
    // The body checksum at offset 40 has to be written first, because the header checksum below
    // covers bytes 0 to 47 and so takes it in.
    picturebytes::PutI64(
        file.data() + 40,
        static_cast<std::int64_t>(DerivedPicture::Checksum(std::span(file).subspan(bodyStart))));
    // The header checksum covers the 48 bytes before its own field and then the padded name, so
    // the two ranges are joined into one buffer for it.
    std::vector<std::uint8_t> covered(file.begin(), file.begin() + 48);
    covered.insert(covered.end(), file.begin() + DerivedPicture::kHeaderBytes,
                   file.begin() + static_cast<std::ptrdiff_t>(bodyStart));
    picturebytes::PutI64(file.data() + 48,
                         static_cast<std::int64_t>(DerivedPicture::Checksum(covered)));
}

// The same sum as in Reseal, for files written under kKey. The damage cases count their offsets
// into the body from here.
std::size_t BodyStart() {
    return DerivedPicture::kHeaderBytes + (kKey.name.size() + 7) / 8 * 8;
}

TEST(DerivedPictureTest, EveryCataloguePictureDecodesBitForBitAsTheReaderReadsIt) {
    const std::filesystem::path folder =
        std::filesystem::path(GAME_SOURCE_ROOT) / "assets/catalogue/pictures";
    int pictures = 0;
    bool severalBlockLayers = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".jvg") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        // ReadFile takes the compressed file as it lies on disk, while ReadHead in the later tests
        // takes the bare records.
        const auto source = PictureReader::ReadFile(ReadAll(entry.path()));
        const auto derived =
            DerivedPicture::DecodePicture(DerivedPicture::EncodePicture(*source, kKey), kKey);
        EXPECT_TRUE(SamePicture(*source, *derived));
        severalBlockLayers |= source->blocks.size() > 1;
        ++pictures;
    }
    // Without this check an empty folder would let the test pass with nothing compared.
    EXPECT_GT(pictures, 0);
    EXPECT_TRUE(severalBlockLayers);  // a picture over several block layers among them
}

TEST(DerivedPictureTest, EdgeLayoutsOfTheReaderSurviveTheRoundTrip) {
    PictureBytes noLayers;  // a head and nothing else
    noLayers.Head(0, 300, 200);
    // The first layer declares 12 indices but no vertices, and no index bytes follow for it; the
    // three indices at the end belong to the second layer. That layer's 49-character name is no
    // multiple of four, so the derived file has to pad it to 52 bytes.
    PictureBytes floatLines;  // two line layers, float vertices, one without vertices
    floatLines.Head(2, 100, 100, false)
        .Layer("first", 0, 0, 0, 12, 0, 0.5f)
        .Layer(std::string(49, 'n'), 0, 0, 3, 3, 0, 0.25f)
        .FloatVertex(0.1f, 0.2f)
        .FloatVertex(0.3f, 0.4f)
        .FloatVertex(0.5f, 0.6f)
        .Indices({0, 1, 2});
    PictureBytes decorated;  // a decoration layer of two parts after the blocks
    decorated.bytes = TwoBlockSquare().bytes;
    // TwoBlockSquare wrote a head for one layer. The count at offset 8 must become 2, or the layer
    // appended below would not be announced.
    picturebytes::PutU16(decorated.bytes.data() + 8, 2);
    decorated.Layer("deco", 2, 0, 6, 6, 2, 0.1f, 0.2f, 0.3f)
        .Decoration(1, 1, 0, 3)
        .Decoration(0, 1, 1, 3)
        .HalfVertex(0, 0)
        .HalfVertex(1, 0)
        .HalfVertex(1, 1)
        .HalfVertex(0, 1)
        .HalfVertex(0.5f, 0.5f)
        .HalfVertex(0.25f, 0.75f)
        .Indices({0, 1, 2, 3, 4, 5});
    PictureBytes blocks = TwoBlockSquare();
    for (const PictureBytes* payload : {&noLayers, &floatLines, &blocks, &decorated}) {
        const auto source = PictureReader::ReadHead(payload->bytes);
        // Only the last payload has a decoration part, so the flag must be false for the other
        // three.
        EXPECT_EQ(source->hasDecoration, payload == &decorated);
        const auto derived =
            DerivedPicture::DecodePicture(DerivedPicture::EncodePicture(*source, kKey), kKey);
        EXPECT_TRUE(SamePicture(*source, *derived));
    }
}

// One way to spoil a good file: apply edits the bytes in place, and message is a part of the error
// text that the decoder must give, so a refusal for another reason fails the test.
struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* message;
};

TEST(DerivedPictureTest, EveryDamagedStaleOrForeignFileIsRefused) {
    const auto picture = PictureReader::ReadHead(TwoBlockSquare().bytes);
    const std::vector<std::uint8_t> good = DerivedPicture::EncodePicture(*picture, kKey);
    const std::size_t names = kKey.name.size();
    auto reseal = [names](std::vector<std::uint8_t>& f) { Reseal(f, names); };
    // Cases that do not reseal also pin the order of the checks. A file cut by one byte has a
    // wrong body checksum too, yet the size must be reported first; likewise a wrong magic or kind
    // must be named before the header checksum.
    const Damage cases[] = {
        {"empty", [](auto& f) { f.clear(); }, "shorter than its header"},
        {"cut inside the header", [](auto& f) { f.resize(40); }, "shorter than its header"},
        {"cut by one byte", [](auto& f) { f.pop_back(); }, "the header declares"},
        {"one byte more", [](auto& f) { f.push_back(0); }, "the header declares"},
        {"bad magic", [](auto& f) { f[0] ^= 0x20; }, "not a derived file"},
        {"another format version",
         [&](auto& f) {
             picturebytes::PutU16(f.data() + 4, DerivedPicture::kFormatVersion + 1);
             reseal(f);
         },
         "format version"},
        {"an image's file", [](auto& f) { picturebytes::PutU16(f.data() + 6, 2); }, "another kind"},
        {"flipped byte in the source name", [](auto& f) { f[DerivedPicture::kHeaderBytes] ^= 1; },
         "header checksum"},
        {"flipped byte in the body", [](auto& f) { f[f.size() / 2 + 30] ^= 0x10; },
         "body checksum"},
        {"flipped last byte", [](auto& f) { f.back() ^= 0x80; }, "body checksum"},
        {"body size that does not add up",
         [&](auto& f) {
             // The whole file's size stands where the body's size belongs, so it is too large by
             // the header and the padded name. Resealing leaves the size as the only thing wrong.
             picturebytes::PutI64(f.data() + 32, static_cast<std::int64_t>(f.size()));
             reseal(f);
         },
         "the header declares"},
        {"one layer more than present",
         [&](auto& f) {
             picturebytes::PutU32(f.data() + BodyStart() + 8, 2);
             reseal(f);
         },
         "too short"},
        {"an index count far past the bytes",
         [&](auto& f) {
             const std::size_t name = 4 + (picture->heads[0].size() + 3) / 4 * 4;
             // For the six-character name "blocks", name is 4 + (6 + 3) / 4 * 4 = 12, which puts
             // the index count 16 + 12 + 32 = 60 bytes into the body. The largest signed 32-bit
             // value tests that the count is held against the bytes present.
             picturebytes::PutU32(f.data() + BodyStart() + 16 + name + 32, 0x7FFFFFFF);
             reseal(f);
         },
         "too short for its indices"},
        {"a block's vertex count changed",
         [&](auto& f) {
             // The first layer's first vertex count: after the layer's fixed fields and the
             // two blocks' label places, sizes and colours.
             const std::size_t layer = BodyStart() + 16;
             const std::size_t name = 4 + (picture->heads[0].size() + 3) / 4 * 4;
             const std::size_t counts = layer + name + 36 + 2 * (8 + 8 + 12);
             // The count lies 16 + 12 + 36 + 56 = 120 bytes into the body. Raising it from 3 to 4
             // makes the blocks claim 4 + 3 = 7 vertices while the layer has 6.
             picturebytes::PutU32(f.data() + counts, 4);
             reseal(f);
         },
         "vertex counts add up to 7"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own copy, so damage never adds up from one case to the next.
        std::vector<std::uint8_t> file = good;
        c.apply(file);
        try {
            DerivedPicture::DecodePicture(file, kKey);
            ADD_FAILURE() << "accepted";
        } catch (const DerivedFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    // A sound file of another source version is stale, by each part of the key.
    SourceKey otherSize = kKey, otherTime = kKey, otherName = kKey;
    otherSize.stamp.size += 1;
    otherTime.stamp.modifiedNanoseconds += 1;
    otherName.name = "p2.jvg";
    for (const SourceKey& other : {otherSize, otherTime, otherName}) {
        EXPECT_THROW(
            {
                try {
                    DerivedPicture::DecodePicture(good, other);
                } catch (const DerivedFormatError& e) {
                    EXPECT_NE(std::string(e.what()).find("stale"), std::string::npos);
                    // Thrown again so that EXPECT_THROW outside still sees the exception after its
                    // text has been checked.
                    throw;
                }
            },
            DerivedFormatError);
    }
}

TEST(DerivedPictureTest, ASealedFileWithGeometryTheReaderRefusesIsRefused) {
    auto picture = PictureReader::ReadHead(TwoBlockSquare().bytes);
    SvgHeadInfo& layer = picture->headsDict.at(picture->blocks[0]);
    // Indices 3 to 5 form block 1 and may name only vertices 3 to 5. The change is made before
    // encoding, so both checksums match and only the check of the geometry can refuse the file.
    layer.indicesInt[4] = 0;  // block 1 reaching into block 0's vertices
    try {
        DerivedPicture::DecodePicture(DerivedPicture::EncodePicture(*picture, kKey), kKey);
        ADD_FAILURE() << "accepted";
    } catch (const DerivedFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("outside its own vertices"), std::string::npos);
    }
}

platform::Image Gradient(int width, int height) {
    platform::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        // The values climb by 7/5 per byte and wrap at 256, first at byte 183 (183 * 7 / 5 = 256,
        // stored as 0). A row of 37 pixels is 148 bytes, so neighbouring rows differ and a shifted
        // row would show.
        image.rgba[i] = static_cast<std::uint8_t>(i * 7 / 5);
    }
    return image;
}

TEST(DerivedPictureTest, AnImageComesBackPixelForPixelAndDamageIsRefused) {
    const platform::Image image = Gradient(37, 11);
    const std::vector<std::uint8_t> good = DerivedPicture::EncodeImage(image, kKey);
    const platform::Image back = DerivedPicture::DecodeImage(good, kKey);
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 11);
    EXPECT_EQ(back.rgba, image.rgba);

    const std::size_t names = kKey.name.size();
    const Damage cases[] = {
        {"frame cut short",
         [&](auto& f) {
             f.resize(f.size() - 3);
             // The declared body size is lowered with the cut. Otherwise the size check would
             // answer before the incomplete frame is looked at.
             picturebytes::PutI64(f.data() + 32, static_cast<std::int64_t>(f.size() - BodyStart()));
             Reseal(f, names);
         },
         "not one frame"},
        {"width that does not match the pixels",
         [&](auto& f) {
             // The body starts with width and height, four bytes each. A width of 38 would need 38
             // * 11 * 4 = 1672 bytes, but the frame holds 37 * 11 * 4 = 1628.
             picturebytes::PutU32(f.data() + BodyStart(), 38);
             Reseal(f, names);
         },
         "image size out of range"},
        {"zero height",
         [&](auto& f) {
             picturebytes::PutU32(f.data() + BodyStart() + 4, 0);
             Reseal(f, names);
         },
         "image size out of range"},
        {"flipped pixel byte", [](auto& f) { f[f.size() - 5] ^= 4; }, "body checksum"},
        {"a picture's file", [](auto& f) { picturebytes::PutU16(f.data() + 6, 1); },
         "another kind"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> file = good;
        c.apply(file);
        try {
            DerivedPicture::DecodeImage(file, kKey);
            ADD_FAILURE() << "accepted";
        } catch (const DerivedFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
