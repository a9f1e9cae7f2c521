#pragma once
// The video encoder behind platform::VideoEncoder: libswscale turns each RGBA frame into
// YUV 4:2:0, libavcodec compresses it with H.264 (libx264 on Debian, else libopenh264, else
// MPEG-4 part 2 when no H.264 encoder is built in) and libavformat writes the MP4 file.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include "platform/api/VideoEncoder.h"

namespace platform {

class FfmpegVideoEncoder final : public VideoEncoder {
public:
    std::unique_ptr<VideoWriter> Create(const std::string& path, int width, int height,
                                        int fps) const override;
};

}  // namespace platform
