/*
 * Looks the settings up in whichever World is current at the call.
 */
#include "engine/video/VideoBackend.h"

#include "engine/core/World.h"

namespace engine::video {

VideoBackend& VideoBackend::Current() {
    return World::Current().Service<VideoBackend>();
}

}  // namespace engine::video
