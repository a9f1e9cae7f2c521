#pragma once
// The video codec behind platform::VideoCodec: FFmpeg's libavformat reads the container from
// memory (a custom I/O context over the clip's bytes), libavcodec decodes the first video
// stream, libswscale converts each picture to RGBA at its own size.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include "platform/api/Video.h"

namespace platform {

class FfmpegVideoCodec final : public VideoCodec {
public:
    std::unique_ptr<VideoStream> Open(std::vector<std::uint8_t> bytes,
                                      const std::string& name) const override;
};

}  // namespace platform
