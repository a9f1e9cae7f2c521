/*
 * Works out a sound's rate, channels and length from the container structure alone, without
 * decoding samples. ReadInfo picks the parser by the leading tag; the Ogg one walks the pages to
 * the end of the input, the WAV one walks chunks until the data chunk. Both read the caller's
 * bytes in place, run the result through CheckFormat and throw AssetError on input they cannot
 * use.
 */
#include "engine/assets/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/AssetError.h"

namespace engine {

namespace {

// Callers make sure that four bytes exist at this offset. Each byte is widened before shifting,
// since a top byte of 128 or more shifted by 24 would not fit an int.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint64_t Le64(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint64_t>(Le32(b, at)) | static_cast<std::uint64_t>(Le32(b, at + 4))
                                                         << 32;
}

bool StartsWith(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

void CheckFormat(const AudioClip::Info& info, const char* kind) {
    // A 32-bit rate too large for int turns negative in the parsers' cast and is caught here.
    if (info.sampleRate <= 0 || info.sampleRate > 384000 || info.channels <= 0 ||
        info.channels > 8 || info.frames < 0) {
        throw AssetError(std::string(kind) + ": impossible rate, channels or length");
    }
}

// Pages: "OggS", version, flags, granule position (the stream's sample count so far), serial,
// sequence, checksum, segment count, segment sizes, data. The first packet is the Vorbis
// identification header; the last page's granule position is the whole length.
AudioClip::Info ReadOgg(std::span<const std::uint8_t> b) {
    AudioClip::Info info;
    std::size_t at = 0;
    bool first = true;
    std::uint32_t serial = 0;
    std::int64_t lastGranule = -1;
    while (at < b.size()) {
        if (at + 27 > b.size() || !StartsWith(b, at, "OggS") || b[at + 4] != 0) {
            throw AssetError("Ogg: broken page at byte " + std::to_string(at));
        }
        const std::uint64_t granule = Le64(b, at + 6);
        const std::uint32_t pageSerial = Le32(b, at + 14);
        const std::size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) {
            throw AssetError("Ogg: truncated page header");
        }
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            // Segment sizes add up to the page body: 255 and 45 make 300 bytes.
            bodySize += b[at + 27 + i];
        }
        const std::size_t body = at + 27 + segments;
        if (body + bodySize > b.size()) {
            throw AssetError("Ogg: truncated page");
        }
        if (first) {
            // Thirty bytes is the length of the Vorbis identification header, so the fixed offsets
            // read below stay inside the page.
            if (bodySize < 30 || b[body] != 1 || !StartsWith(b, body + 1, "vorbis")) {
                throw AssetError("Ogg: not a Vorbis stream");
            }
            info.channels = b[body + 11];
            info.sampleRate = static_cast<int>(Le32(b, body + 12));
            serial = pageSerial;
            first = false;
        } else if (pageSerial == serial && granule != ~std::uint64_t{0}) {
            // Pages of other streams, and pages on which no packet ends (a granule of all ones),
            // do not get here. The limit keeps the value well within a signed 64-bit integer.
            if (granule > (std::uint64_t{1} << 40)) {
                throw AssetError("Ogg: impossible sample count");
            }
            lastGranule = static_cast<std::int64_t>(granule);
        }
        at = body + bodySize;
    }
    if (first) {
        throw AssetError("Ogg: empty file");
    }
    // Still -1 when no later page carried a position, which counts as zero frames.
    info.frames = lastGranule < 0 ? 0 : lastGranule;
    CheckFormat(info, "Ogg");
    return info;
}

AudioClip::Info ReadWav(std::span<const std::uint8_t> b) {
    AudioClip::Info info;
    int blockAlign = 0;
    bool haveFormat = false;
    // The first chunk follows "RIFF", a 4-byte size and "WAVE".
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = Le32(b, at + 4);
        const std::size_t body = at + 8;
        if (StartsWith(b, at, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) {
                throw AssetError("WAV: short format chunk");
            }
            info.channels = Le16(b, body + 2);
            info.sampleRate = static_cast<int>(Le32(b, body + 4));
            blockAlign = Le16(b, body + 12);
            haveFormat = true;
        } else if (StartsWith(b, at, "data")) {
            if (!haveFormat || blockAlign <= 0) {
                throw AssetError("WAV: data before a usable format chunk");
            }
            // A writer that streamed may leave the size too large: count what is there.
            const std::size_t available = std::min<std::size_t>(size, b.size() - body);
            // Only whole blocks count: 1003 bytes at 4 bytes per block give 250 frames.
            info.frames =
                static_cast<std::int64_t>(available / static_cast<std::size_t>(blockAlign));
            CheckFormat(info, "WAV");
            return info;
        }
        // The loop condition keeps body within the data, so this subtraction cannot wrap.
        if (size > b.size() - body) {
            break;
        }
        // Chunks are padded to an even length: a 5-byte body moves on by 6.
        at = body + size + (size & 1U);
    }
    throw AssetError("WAV: no data chunk");
}

}  // namespace

AudioClip::Info AudioClip::ReadInfo(std::span<const std::uint8_t> bytes) {
    // A buffer too short for a tag simply does not match, so empty input ends at the throw below.
    if (StartsWith(bytes, 0, "OggS")) {
        return ReadOgg(bytes);
    }
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
        return ReadWav(bytes);
    }
    throw AssetError("not an Ogg Vorbis or WAV sound");
}

}  // namespace engine
