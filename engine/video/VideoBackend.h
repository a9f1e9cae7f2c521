#pragma once
// Video playback for the engine: a clip's bytes are opened by the platform's VideoCodec,
// decoded ahead on a worker thread and shown, frame by frame as engine time passes, in a
// texture that a RawImage draws. The backend (FFmpeg on every host) is chosen by the app.
// May use: engine/core, engine/render, engine/ui and platform/api.

#include "platform/api/Video.h"

namespace engine::video {

// The current World's video services.
struct VideoBackend {
    // Opens clips; null means no video in this World (players report every clip as refused).
    // It must outlive the World's players: their workers open clips with it on their own
    // threads (a function-local static is the usual owner).
    const platform::VideoCodec* codec = nullptr;
    // The frame loop waits for the worker whenever a frame is due and not decoded yet, so
    // that what is shown depends only on engine time (headless runs and tests). Off, the loop
    // never waits and shows the newest frame that is ready.
    bool lockstep = false;

    static VideoBackend& Current();
};

}  // namespace engine::video
