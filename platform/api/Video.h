#pragma once
// Video decoding: a compressed clip (an MP4 file's bytes) in, RGBA frames out, one at a time.
// Clips come from outside (downloads, cached files) and are validated here; anything that does
// not open or decode is a VideoError naming the clip.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Largest frame width or height a decoder accepts; larger clips are refused before any frame
// memory is allocated.
inline constexpr int kMaxVideoSide = 4096;

// One decoded picture: rows from the top, 4 bytes (R, G, B, A) per pixel, no padding.
struct VideoFrame {
    int width = 0;
    int height = 0;
    // Seconds from the clip's first frame.
    double time = 0.0;
    std::vector<std::uint8_t> rgba;
};

class VideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An opened clip. Not thread-safe: one thread at a time decodes from it.
class VideoStream {
public:
    virtual ~VideoStream() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Frames per second as the container states it (never 0).
    virtual double frameRate() const = 0;

    // Decodes the next frame into out, reusing its buffer when the size fits. False at the end
    // of the clip. Throws VideoError on data that does not decode.
    virtual bool Next(VideoFrame& out) = 0;
    // Back to the first frame.
    virtual void Rewind() = 0;
};

class VideoCodec {
public:
    virtual ~VideoCodec() = default;
    // Opens a clip from its file's bytes; name is for messages. Throws VideoError when the
    // bytes are not a clip this codec plays (corrupt, truncated, no video, oversized).
    virtual std::unique_ptr<VideoStream> Open(std::vector<std::uint8_t> bytes,
                                              const std::string& name) const = 0;
};

}  // namespace platform
