#pragma once
// The fixed-size records of a picture payload, byte for byte (all little-endian), with the
// checked reader that takes one record from a byte buffer. Half-float fields hold the raw
// binary16 bits; the reader and writer convert them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

// Any picture file or payload the reader refuses.
class PictureFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace picturebytes {

inline std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t I32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(U32(p));
}
inline std::int64_t I64(const std::uint8_t* p) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(U32(p)) |
                                     (static_cast<std::uint64_t>(U32(p + 4)) << 32));
}
inline float F32(const std::uint8_t* p) {
    const std::uint32_t bits = U32(p);
    float f = 0;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
inline void PutI32(std::uint8_t* p, std::int32_t v) {
    PutU32(p, static_cast<std::uint32_t>(v));
}
inline void PutI64(std::uint8_t* p, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    PutU32(p, static_cast<std::uint32_t>(u));
    PutU32(p + 4, static_cast<std::uint32_t>(u >> 32));
}
inline void PutF32(std::uint8_t* p, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    PutU32(p, bits);
}

}  // namespace picturebytes

// Head record of the payload.
struct JasonSvgHead {
    static constexpr std::size_t kSize = 52;

    std::uint16_t headver = 0;
    bool isPic = false;
    std::uint16_t layernum = 0;
    std::uint16_t svgWidth = 0;   // half
    std::uint16_t svgHeight = 0;  // half
    bool half = false;            // vertices as two halfs (true) or two floats (false)
    std::int32_t yuliu[8] = {};

    static JasonSvgHead Decode(const std::uint8_t* p);
    void Encode(std::uint8_t* p) const;
};

// Layer record: one per layer section.
struct JasonSvgHeadInfo {
    static constexpr std::size_t kSize = 92;
    static constexpr std::size_t kNameBytes = 50;

    std::string layerName;  // at most 49 bytes when written
    std::uint16_t headType = 0;
    std::uint16_t headMat = 0;
    std::uint16_t blockNum = 0;
    std::uint16_t verticesnum = 0;
    std::int32_t indicesnum = 0;
    std::uint16_t r = 0, g = 0, b = 0;  // half
    std::uint16_t decorationNum = 0;
    std::int32_t yuliu[5] = {};

    static JasonSvgHeadInfo Decode(const std::uint8_t* p);
    void Encode(std::uint8_t* p) const;
};

// One paintable block of a block layer.
struct JasonSvgBlock {
    static constexpr std::size_t kSize = 20;

    std::uint16_t x = 0, y = 0;           // label centre, half
    std::uint16_t width = 0, height = 0;  // label box, half
    std::uint16_t r = 0, g = 0, b = 0;    // target colour, half
    std::uint16_t vertexCount = 0;
    std::int32_t indexCount = 0;

    static JasonSvgBlock Decode(const std::uint8_t* p);
    void Encode(std::uint8_t* p) const;
};

// One coloured part of a decoration layer.
struct JasonSvgDecoration {
    static constexpr std::size_t kSize = 8;

    std::uint16_t r = 0, g = 0, b = 0;  // half
    std::uint16_t vertexCount = 0;

    static JasonSvgDecoration Decode(const std::uint8_t* p);
    void Encode(std::uint8_t* p) const;
};

// The record T taken from bytes at startIndex; a record that does not fit is refused.
template <typename T>
T ByteToStructure(std::span<const std::uint8_t> bytes, std::size_t startIndex) {
    if (startIndex > bytes.size() || bytes.size() - startIndex < T::kSize) {
        throw PictureFormatError("picture payload too short: a " + std::to_string(T::kSize) +
                                 "-byte record at offset " + std::to_string(startIndex) +
                                 " runs past its end (" + std::to_string(bytes.size()) + " bytes)");
    }
    return T::Decode(bytes.data() + startIndex);
}
