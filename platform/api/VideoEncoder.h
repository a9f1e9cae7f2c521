#pragma once
// Video encoding: RGBA frames in, one at a time, a compressed clip (an MP4 file) out. Failures
// (no encoder, a file that cannot be written) are VideoErrors naming the file.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/api/Video.h"

namespace platform {

// A clip being written. Not thread-safe: one thread at a time adds frames to it.
class VideoWriter {
public:
    virtual ~VideoWriter() = default;
    // The encoder that compresses the frames (e.g. "libx264").
    virtual std::string encoderName() const = 0;
    // Adds the next frame: width * height pixels of 4 bytes (R, G, B, A), rows from the top,
    // no padding, at the size the writer was opened with. Throws VideoError.
    virtual void Write(const std::uint8_t* rgba) = 0;
    // Flushes the encoder and completes the file; no frame may follow. Throws VideoError.
    virtual void Finish() = 0;
};

class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;
    // Starts a clip at `path` (replacing a file there) of frames of this size (both even) shown
    // `fps` per second. Throws VideoError when no encoder opens or the file cannot be made.
    virtual std::unique_ptr<VideoWriter> Create(const std::string& path, int width, int height,
                                                int fps) const = 0;
};

}  // namespace platform
