/*
 * Packs an already decoded picture or image into a binary file tied to its source, and restores it
 * from there. Both encoders reserve a header, write the body into a Sink and let Seal fill in
 * sizes and checksums; both decoders let OpenBody verify the header, source and checksums and then
 * read the body through a Cursor. Writer and reader share no layout description, so PutLayer and
 * ReadLayer must handle the same fields in the same order. Input that cannot be encoded throws
 * std::invalid_argument, while a file that cannot be used throws DerivedFormatError.
 */
#include "game/coloring/DerivedPicture.h"

#include <zstd.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

#include "game/coloring/PictureReader.h"
#include "game/coloring/PictureRecords.h"

namespace DerivedPicture {

// Arrays are stored in memory order; every device the game targets is little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

using picturebytes::I64;
using picturebytes::PutI64;
using picturebytes::PutU16;
using picturebytes::PutU32;
using picturebytes::U16;
using picturebytes::U32;

constexpr std::uint32_t kMagic = 0x46444743;  // "CGDF"
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kLayerNameBytes = JasonSvgHeadInfo::kNameBytes - 1;
constexpr std::uint32_t kMaxU16 = std::numeric_limits<std::uint16_t>::max();

std::uint64_t U64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(I64(p));
}
void PutU64(std::uint8_t* p, std::uint64_t v) {
    PutI64(p, static_cast<std::int64_t>(v));
}
std::size_t Pad(std::size_t n, std::size_t to) {
    // Rounds up to a multiple of "to": Pad(13, 8) is 20 / 8 * 8 = 16, and Pad(16, 8) stays 16.
    return (n + to - 1) / to * to;
}

// ---- checksum: four independent multiply-rotate lanes over 32-byte stripes ----

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
// All five multipliers are odd, so multiplying by one modulo 2^64 loses no information. They shape
// the stored checksums: changing one makes existing files fail their check.
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;

// Copied with memcpy because the address need not be a multiple of 8.
std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    return w;
}
std::uint64_t Round(std::uint64_t acc, std::uint64_t input) {
    return std::rotl(acc + input * kP2, 31) * kP1;
}

// ---- writing ----

class Sink {
public:
    explicit Sink(std::size_t reserve) { m_bytes.reserve(reserve); }

    std::size_t size() const { return m_bytes.size(); }
    // The new bytes are zero, which the padding and the reserved header rely on. The pointer holds
    // only until the next growth, which may move the buffer.
    std::uint8_t* Grow(std::size_t n) {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + n);
        return m_bytes.data() + at;
    }
    void U32(std::uint32_t v) { PutU32(Grow(4), v); }
    void F32(float v) { std::memcpy(Grow(4), &v, 4); }
    void Raw(const void* data, std::size_t n) {
        // An empty vector may hand out a null pointer, which memcpy must not get even for zero
        // bytes.
        if (n != 0) {
            std::memcpy(Grow(n), data, n);
        }
    }
    // Pads relative to the start of the file, while Cursor::Align counts from the start of the
    // body; the two agree as long as kHeaderBytes is a multiple of 8.
    void Align(std::size_t to) { Grow(Pad(m_bytes.size(), to) - m_bytes.size()); }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

void PutHeaderPlaceholder(Sink& sink, const SourceKey& source) {
    // OpenBody refuses longer names, so such a file could not be read back.
    if (source.name.size() > kMaxNameBytes) {
        throw std::invalid_argument("derived file: source name longer than 255 bytes");
    }
    sink.Grow(kHeaderBytes);
    sink.Raw(source.name.data(), source.name.size());
    sink.Align(8);
}

// Fills in the header once the body is complete.
std::vector<std::uint8_t> Seal(Sink& sink, Kind kind, const SourceKey& source) {
    std::vector<std::uint8_t>& file = sink.bytes();
    // The body's start follows from the name's padded length, so the source passed here must be
    // the one given to PutHeaderPlaceholder.
    const std::size_t bodyStart = kHeaderBytes + Pad(source.name.size(), 8);
    const std::span<const std::uint8_t> body(file.data() + bodyStart, file.size() - bodyStart);
    std::uint8_t* h = file.data();
    PutU32(h, kMagic);
    PutU16(h + 4, kFormatVersion);
    PutU16(h + 6, static_cast<std::uint16_t>(kind));
    PutU64(h + 8, source.stamp.size);
    PutI64(h + 16, source.stamp.modifiedNanoseconds);
    PutU32(h + 24, static_cast<std::uint32_t>(source.name.size()));
    PutU32(h + 28, 0);
    PutU64(h + 32, body.size());
    PutU64(h + 40, Checksum(body));
    // The header checksum covers the first 48 bytes and the padded name, so all the fields above,
    // the body checksum included, must be set first.
    std::vector<std::uint8_t> covered(h, h + 48);
    covered.insert(covered.end(), h + kHeaderBytes, h + bodyStart);
    PutU64(h + 48, Checksum(covered));
    // file is a reference into the sink, so without the move the whole buffer would be copied; the
    // sink gives up its bytes here.
    return std::move(file);
}

void PutColor(Sink& sink, const PictureColor& c) {
    // Alpha is not stored; Color sets it to 1 on reading.
    sink.F32(c.r);
    sink.F32(c.g);
    sink.F32(c.b);
}

void PutLayer(Sink& sink, const SvgHeadInfo& layer) {
    const std::size_t blocks = layer.txtPos.size();
    const std::size_t decorations = layer.decorationLineColor.size();
    // Sizes are tested before they are cast to narrower fields. A negative allNum turns into a
    // huge size_t and fails the comparison with blocks. Texture coordinates are only compared, not
    // written, because ReadLayer has them computed again for layers that are not line layers.
    const bool consistent =
        layer.headName.size() <= kLayerNameBytes && layer.headType >= 0 &&
        static_cast<std::uint32_t>(layer.headType) <= kMaxU16 && layer.headMat >= 0 &&
        static_cast<std::uint32_t>(layer.headMat) <= kMaxU16 &&
        static_cast<std::size_t>(layer.allNum) == blocks && blocks <= kMaxU16 &&
        decorations <= kMaxU16 && layer.txtSize.size() == blocks &&
        layer.blockColor.size() == blocks && layer.blockIndices.size() == blocks &&
        layer.blockVertices.size() == blocks + decorations && layer.verticesV3.size() <= kMaxU16 &&
        layer.indicesInt.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
        (layer.isLineNormal() || layer.uvs.size() == layer.verticesV3.size());
    if (!consistent) {
        throw std::invalid_argument("derived file: layer '" + layer.headName +
                                    "' is not as the picture reader makes layers");
    }
    // A name of two bytes takes eight here: four for its length, two for the text and two of
    // padding. The other parts are multiples of 4, so the next layer starts aligned again.
    sink.U32(static_cast<std::uint32_t>(layer.headName.size()));
    sink.Raw(layer.headName.data(), layer.headName.size());
    sink.Align(4);
    sink.U32(static_cast<std::uint32_t>(layer.headType));
    sink.U32(static_cast<std::uint32_t>(layer.headMat));
    PutColor(sink, layer.headColor);
    sink.U32(static_cast<std::uint32_t>(blocks));
    sink.U32(static_cast<std::uint32_t>(decorations));
    sink.U32(static_cast<std::uint32_t>(layer.verticesV3.size()));
    sink.U32(static_cast<std::uint32_t>(layer.indicesInt.size()));
    // The z of label places, and of the vertices below, is dropped and read back as 0.
    for (const engine::Vector3& p : layer.txtPos) {
        sink.F32(p.x);
        sink.F32(p.y);
    }
    for (const engine::Vector2& s : layer.txtSize) {
        sink.F32(s.x);
        sink.F32(s.y);
    }
    for (const PictureColor& c : layer.blockColor) {
        PutColor(sink, c);
    }
    sink.Raw(layer.blockVertices.data(), layer.blockVertices.size() * 4);
    sink.Raw(layer.blockIndices.data(), layer.blockIndices.size() * 4);
    for (const PictureColor& c : layer.decorationLineColor) {
        PutColor(sink, c);
    }
    // Grown once for all vertices, so the pointer stays valid through the loop.
    float* xy = reinterpret_cast<float*>(sink.Grow(layer.verticesV3.size() * 8));
    for (const engine::Vector3& v : layer.verticesV3) {
        std::memcpy(xy, &v.x, 4);
        std::memcpy(xy + 1, &v.y, 4);
        xy += 2;
    }
    sink.Raw(layer.indicesInt.data(), layer.indicesInt.size() * 4);
}

// ---- reading ----

// A bounds-checked read position in a body.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    const std::uint8_t* Take(std::uint64_t count, std::size_t each, const char* what) {
        const std::uint64_t need = count * each;  // count < 2^32, each <= 12: no overflow
        // Comparing with what is left, instead of adding to m_at, cannot overflow, as m_at is at
        // most the size. On failure the position does not move.
        if (need > m_bytes.size() - m_at) {
            throw DerivedFormatError(std::string("derived file too short for its ") + what);
        }
        const std::uint8_t* p = m_bytes.data() + m_at;
        m_at += static_cast<std::size_t>(need);
        return p;
    }
    std::uint32_t U32(const char* what) { return picturebytes::U32(Take(1, 4, what)); }
    float F32(const char* what) { return picturebytes::F32(Take(1, 4, what)); }
    void Align(std::size_t to, const char* what) {
        const std::size_t padding = Pad(m_at, to) - m_at;
        const std::uint8_t* p = Take(padding, 1, what);
        for (std::size_t i = 0; i < padding; ++i) {
            if (p[i] != 0) {
                throw DerivedFormatError(std::string("derived file: stray bytes in ") + what);
            }
        }
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

PictureColor Color(const std::uint8_t* p) {
    return {picturebytes::F32(p), picturebytes::F32(p + 4), picturebytes::F32(p + 8), 1.0f};
}

std::uint32_t Bounded(std::uint32_t value, std::uint64_t limit, const char* what) {
    // Checked before the caller casts or allocates, and returned so that the check fits around the
    // read.
    if (value > limit) {
        throw DerivedFormatError(std::string("derived file: ") + what + " out of range (" +
                                 std::to_string(value) + ")");
    }
    return value;
}

// One layer, filled in as the picture reader fills it.
void ReadLayer(Cursor& in, SvgHead& picture, bool& lineLayerSeen) {
    // Fields are read in the order PutLayer writes them. A throw anywhere below leaves the picture
    // half filled, and DecodePicture then drops it.
    const std::uint32_t nameBytes = Bounded(in.U32("layer name"), kLayerNameBytes, "layer name");
    const auto* nameData = reinterpret_cast<const char*>(in.Take(nameBytes, 1, "layer name"));
    const std::string_view name(nameData, nameBytes);
    if (name.find('\0') != std::string_view::npos) {
        throw DerivedFormatError("derived file: a zero byte inside a layer name");
    }
    in.Align(4, "layer name");
    // Without this test a repeated name would fill the existing map entry a second time and appear
    // twice in heads.
    if (picture.headsDict.count(std::string(name)) != 0) {
        throw DerivedFormatError("derived file: duplicate layer '" + std::string(name) + "'");
    }
    SvgHeadInfo& layer = picture.headsDict[std::string(name)];
    layer.headName = std::string(name);
    layer.headType = static_cast<int>(Bounded(in.U32("layer type"), kMaxU16, "layer type"));
    layer.headMat = static_cast<int>(Bounded(in.U32("material"), kMaxU16, "material"));
    layer.headColor = Color(in.Take(1, 12, "layer colour"));
    const std::uint32_t blocks = Bounded(in.U32("block count"), kMaxU16, "block count");
    const std::uint32_t decorations =
        Bounded(in.U32("decoration count"), kMaxU16, "decoration count");
    const std::uint32_t vertices = Bounded(in.U32("vertex count"), kMaxU16, "vertex count");
    const std::uint32_t indices =
        Bounded(in.U32("index count"), static_cast<std::uint64_t>(std::numeric_limits<int>::max()),
                "index count");
    if (vertices == 0 && indices != 0) {
        throw DerivedFormatError("derived file: indices in a layer without vertices");
    }
    layer.allNum = static_cast<int>(blocks);

    const std::uint8_t* p = in.Take(blocks, 8, "label places");
    layer.txtPos.resize(blocks);
    for (std::uint32_t i = 0; i < blocks; ++i, p += 8) {
        layer.txtPos[i] = {picturebytes::F32(p), picturebytes::F32(p + 4), 0.0f};
    }
    p = in.Take(blocks, 8, "label sizes");
    layer.txtSize.resize(blocks);
    for (std::uint32_t i = 0; i < blocks; ++i, p += 8) {
        layer.txtSize[i] = {picturebytes::F32(p), picturebytes::F32(p + 4)};
    }
    p = in.Take(blocks, 12, "block colours");
    layer.blockColor.resize(blocks);
    for (std::uint32_t i = 0; i < blocks; ++i, p += 12) {
        layer.blockColor[i] = Color(p);
    }
    // At most 65535 + 65535 = 131070, so neither the sum nor its fourfold byte count overflows.
    const std::uint32_t parts = blocks + decorations;
    p = in.Take(parts, 4, "vertex counts");
    layer.blockVertices.resize(parts);
    if (parts != 0) {
        std::memcpy(layer.blockVertices.data(), p, parts * 4);
    }
    for (int count : layer.blockVertices) {
        if (count < 0 || static_cast<std::uint32_t>(count) > kMaxU16) {
            throw DerivedFormatError("derived file: vertex count out of range");
        }
    }
    p = in.Take(blocks, 4, "index counts");
    layer.blockIndices.resize(blocks);
    if (blocks != 0) {
        std::memcpy(layer.blockIndices.data(), p, blocks * 4);
    }
    for (int count : layer.blockIndices) {
        if (count < 0) {
            throw DerivedFormatError("derived file: negative index count");
        }
    }
    p = in.Take(decorations, 12, "decoration colours");
    layer.decorationLineColor.resize(decorations);
    for (std::uint32_t i = 0; i < decorations; ++i, p += 12) {
        layer.decorationLineColor[i] = Color(p);
    }
    p = in.Take(vertices, 8, "vertices");
    layer.verticesV3.resize(vertices);
    for (std::uint32_t i = 0; i < vertices; ++i, p += 8) {
        layer.verticesV3[i] = {picturebytes::F32(p), picturebytes::F32(p + 4), 0.0f};
    }
    // Taken before sizing the list: the count is only believed once the bytes are there.
    p = in.Take(indices, 4, "indices");
    layer.indicesInt.resize(indices);
    if (indices != 0) {
        std::memcpy(layer.indicesInt.data(), p, static_cast<std::size_t>(indices) * 4);
    }

    // Texture coordinates depend on svgSize, which DecodePicture reads before the layers. A layer
    // without vertices skips both steps.
    if (vertices != 0) {
        if (!layer.isLineNormal()) {
            PictureReader::FillUvs(layer, picture.svgSize);
        }
        try {
            PictureReader::CheckLayerGeometry(layer, static_cast<int>(blocks));
        } catch (const PictureFormatError& e) {
            // Rethrown as DerivedFormatError so that bad geometry looks to the caller like other
            // damage to the file.
            throw DerivedFormatError(std::string("derived file: ") + e.what());
        }
    }
    if (decorations != 0) {
        picture.hasDecoration = true;
    }
    // The first line layer sets the picture's line colour; the flag lives in DecodePicture, so
    // later line layers do not replace it.
    if (layer.isLineNormal() && !lineLayerSeen) {
        lineLayerSeen = true;
        picture.backLineColor = layer.headColor;
    }
    picture.heads.push_back(layer.headName);
    if (layer.isBlock()) {
        // The block total and the list of block layers are not stored but rebuilt here.
        picture.allBlockCount += static_cast<int>(blocks);
        picture.blocks.push_back(layer.headName);
    }
}

// Checks the header against the expected source and kind; the body when all is well.
std::span<const std::uint8_t> OpenBody(std::span<const std::uint8_t> file, Kind kind,
                                       const SourceKey& expected) {
    // The fixed fields can be read only after this length test. Magic, version and kind come
    // before the checksum, so a file of another version is named as such and not as damaged.
    if (file.size() < kHeaderBytes) {
        throw DerivedFormatError("derived file shorter than its header");
    }
    const std::uint8_t* h = file.data();
    if (U32(h) != kMagic) {
        throw DerivedFormatError("not a derived file");
    }
    if (U16(h + 4) != kFormatVersion) {
        throw DerivedFormatError("derived file of format version " + std::to_string(U16(h + 4)));
    }
    if (U16(h + 6) != static_cast<std::uint16_t>(kind)) {
        throw DerivedFormatError("derived file of another kind");
    }
    const std::uint32_t nameBytes = U32(h + 24);
    if (nameBytes > kMaxNameBytes || U32(h + 28) != 0) {
        throw DerivedFormatError("derived file header damaged");
    }
    const std::size_t bodyStart = kHeaderBytes + Pad(nameBytes, 8);
    if (file.size() < bodyStart) {
        throw DerivedFormatError("derived file shorter than its header");
    }
    std::vector<std::uint8_t> covered(h, h + 48);
    covered.insert(covered.end(), h + kHeaderBytes, h + bodyStart);
    // Comes before the comparison with the source, so that a damaged name or stamp is reported as
    // damage and not as a stale file.
    if (Checksum(covered) != U64(h + 48)) {
        throw DerivedFormatError("derived file header checksum does not match");
    }
    const std::string_view name(reinterpret_cast<const char*>(h + kHeaderBytes), nameBytes);
    for (std::size_t i = kHeaderBytes + nameBytes; i < bodyStart; ++i) {
        if (h[i] != 0) {
            throw DerivedFormatError("derived file header damaged");
        }
    }
    if (name != expected.name || U64(h + 8) != expected.stamp.size ||
        I64(h + 16) != expected.stamp.modifiedNanoseconds) {
        throw DerivedFormatError("derived file is stale: made from another version of " +
                                 std::string(name));
    }
    // An exact match catches both a cut-off file and bytes added at the end.
    if (U64(h + 32) != file.size() - bodyStart) {
        throw DerivedFormatError("derived file body of " + std::to_string(file.size() - bodyStart) +
                                 " bytes, the header declares " + std::to_string(U64(h + 32)));
    }
    // A view into the caller's buffer, so the buffer has to outlive the reading.
    const std::span<const std::uint8_t> body = file.subspan(bodyStart);
    if (Checksum(body) != U64(h + 40)) {
        throw DerivedFormatError("derived file body checksum does not match");
    }
    return body;
}

}  // namespace

std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* end = p + bytes.size();
    std::uint64_t h = 0;
    // 45 bytes are handled as one stripe of 32, one word of 8 and 5 single bytes; input shorter
    // than 32 skips the lanes and starts from kP5.
    if (bytes.size() >= 32) {
        // Different starting values keep the lanes apart even when their words are equal; 0 - kP1
        // wraps as unsigned.
        std::uint64_t v1 = kP1 + kP2, v2 = kP2, v3 = 0, v4 = 0 - kP1;
        for (; end - p >= 32; p += 32) {
            v1 = Round(v1, Word(p));
            v2 = Round(v2, Word(p + 8));
            v3 = Round(v3, Word(p + 16));
            v4 = Round(v4, Word(p + 24));
        }
        h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
        for (std::uint64_t v : {v1, v2, v3, v4}) {
            h = (h ^ Round(0, v)) * kP1 + kP4;
        }
    } else {
        h = kP5;
    }
    // Mixes in the length, which separates short inputs made of zero bytes alone.
    h += bytes.size();
    for (; end - p >= 8; p += 8) {
        h = std::rotl(h ^ Round(0, Word(p)), 27) * kP1 + kP4;
    }
    for (; p < end; ++p) {
        h = std::rotl(h ^ (*p * kP5), 11) * kP1;
    }
    // Folds the high bits down so that a change anywhere can reach the low bits.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

std::vector<std::uint8_t> EncodePicture(const SvgHead& picture, const SourceKey& source) {
    // Only a reservation; a low guess costs a reallocation. 36 per block is 8 for the place, 8 for
    // the size, 12 for the colour and 4 for each of its two counts; 16 per decoration is colour
    // plus vertex count.
    std::size_t estimate = 256;
    for (const auto& [name, layer] : picture.headsDict) {
        estimate += 128 + layer.txtPos.size() * 36 + layer.decorationLineColor.size() * 16 +
                    layer.verticesV3.size() * 8 + layer.indicesInt.size() * 4;
    }
    if (picture.heads.size() != picture.headsDict.size() || picture.heads.size() > kMaxU16) {
        throw std::invalid_argument("derived file: the picture's layer list and map differ");
    }
    Sink sink(estimate);
    PutHeaderPlaceholder(sink, source);
    sink.F32(picture.svgSize.x);
    sink.F32(picture.svgSize.y);
    sink.U32(static_cast<std::uint32_t>(picture.heads.size()));
    // Fills the picture head to 16 bytes; DecodePicture insists on zero.
    sink.U32(0);
    // Layers are written in the order of heads, not of the map, because the decoder rebuilds heads
    // from the file order.
    for (const std::string& name : picture.heads) {
        const auto it = picture.headsDict.find(name);
        if (it == picture.headsDict.end()) {
            throw std::invalid_argument("derived file: layer '" + name + "' is not in the map");
        }
        PutLayer(sink, it->second);
    }
    return Seal(sink, Kind::Picture, source);
}

std::shared_ptr<SvgHead> DecodePicture(std::span<const std::uint8_t> file,
                                       const SourceKey& expected) {
    Cursor in(OpenBody(file, Kind::Picture, expected));
    auto picture = std::make_shared<SvgHead>();
    picture->svgSize.x = in.F32("picture size");
    picture->svgSize.y = in.F32("picture size");
    const std::uint32_t layers = Bounded(in.U32("layer count"), kMaxU16, "layer count");
    if (in.U32("picture head") != 0) {
        throw DerivedFormatError("derived file: picture head damaged");
    }
    bool lineLayerSeen = false;
    for (std::uint32_t i = 0; i < layers; ++i) {
        ReadLayer(in, *picture, lineLayerSeen);
    }
    if (!in.AtEnd()) {
        throw DerivedFormatError("derived file goes on past its last layer");
    }
    return picture;
}

std::vector<std::uint8_t> EncodeImage(const platform::Image& image, const SourceKey& source,
                                      int zstdLevel) {
    // Widened before multiplying, so large sides do not overflow int: 100 by 50 pixels give 20000
    // bytes.
    const std::uint64_t pixelBytes =
        static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.width > platform::kMaxImageSide ||
        image.height > platform::kMaxImageSide || image.rgba.size() != pixelBytes) {
        throw std::invalid_argument("derived file: the image's size and pixels disagree");
    }
    const std::size_t bound = ZSTD_compressBound(image.rgba.size());
    Sink sink(kHeaderBytes + Pad(source.name.size(), 8) + 16 + bound);
    PutHeaderPlaceholder(sink, source);
    sink.U32(static_cast<std::uint32_t>(image.width));
    sink.U32(static_cast<std::uint32_t>(image.height));
    PutU64(sink.Grow(8), pixelBytes);
    const std::size_t frameAt = sink.size();
    // Compressed straight into the sink: it is grown to zstd's worst case, then cut to the bytes
    // written. The cut must come before Seal, which takes the body length from the sink's size.
    std::uint8_t* frame = sink.Grow(bound);
    const std::size_t written =
        ZSTD_compress(frame, bound, image.rgba.data(), image.rgba.size(), zstdLevel);
    // written can be an error code, which must not be used as a length.
    if (ZSTD_isError(written)) {
        throw std::runtime_error(std::string("zstd: ") + ZSTD_getErrorName(written));
    }
    sink.bytes().resize(frameAt + written);
    return Seal(sink, Kind::Image, source);
}

platform::Image DecodeImage(std::span<const std::uint8_t> file, const SourceKey& expected) {
    Cursor in(OpenBody(file, Kind::Image, expected));
    const std::uint32_t width = in.U32("image size");
    const std::uint32_t height = in.U32("image size");
    const std::uint64_t pixelBytes = U64(in.Take(1, 8, "image size"));
    if (width == 0 || height == 0 || width > platform::kMaxImageSide ||
        height > platform::kMaxImageSide ||
        pixelBytes != static_cast<std::uint64_t>(width) * height * 4) {
        throw DerivedFormatError("derived file: image size out of range");
    }
    const std::uint8_t* frameEnd = file.data() + file.size();
    // Taking nothing yields the current position. The pixels run to the end of the file, because
    // OpenBody has matched the body length with the file's.
    const std::uint8_t* frame = in.Take(0, 1, "pixels");
    const std::size_t frameBytes = static_cast<std::size_t>(frameEnd - frame);
    // zstd reports an unknown or unreadable size with two special values that are not multiples of
    // 4, so they cannot equal pixelBytes. The second test refuses a further frame or stray bytes
    // after the first.
    if (ZSTD_getFrameContentSize(frame, frameBytes) != pixelBytes ||
        ZSTD_findFrameCompressedSize(frame, frameBytes) != frameBytes) {
        throw DerivedFormatError("derived file: the pixels are not one frame of the image's size");
    }
    platform::Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Allocated only now that the frame's own header agrees with the declared size.
    image.rgba.resize(static_cast<std::size_t>(pixelBytes));
    const std::size_t produced =
        ZSTD_decompress(image.rgba.data(), image.rgba.size(), frame, frameBytes);
    if (ZSTD_isError(produced) || produced != pixelBytes) {
        throw DerivedFormatError("derived file: the pixels do not decompress");
    }
    return image;
}

}  // namespace DerivedPicture
