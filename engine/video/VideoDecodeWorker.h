#pragma once
// One clip decoding ahead on a thread of its own into a FrameQueue, looping when asked: each
// pass through the clip is stamped after the previous one, so showing times only grow.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/video/FrameQueue.h"
#include "platform/api/Video.h"

namespace engine::video {

class VideoDecodeWorker {
public:
    // Frames decoded ahead of the one shown.
    static constexpr std::size_t kQueuedFrames = 3;

    VideoDecodeWorker(std::unique_ptr<platform::VideoStream> stream, bool looping);
    // Stops the thread and waits for it.
    ~VideoDecodeWorker();
    VideoDecodeWorker(const VideoDecodeWorker&) = delete;
    VideoDecodeWorker& operator=(const VideoDecodeWorker&) = delete;

    FrameQueue& queue() { return m_queue; }
    // Frames decoded and not taken yet.
    std::size_t queued() const { return m_queue.size(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double frameRate() const { return m_frameRate; }

    // Decoding cost so far, on the worker's thread: frames and seconds spent in the decoder.
    std::int64_t framesDecoded() const { return m_framesDecoded.load(); }
    double decodeSeconds() const { return static_cast<double>(m_decodeNanos.load()) * 1e-9; }

private:
    void Run();

    std::unique_ptr<platform::VideoStream> m_stream;
    const bool m_looping;
    const int m_width;
    const int m_height;
    const double m_frameRate;
    FrameQueue m_queue{kQueuedFrames};
    std::atomic<std::int64_t> m_framesDecoded{0};
    std::atomic<std::int64_t> m_decodeNanos{0};
    std::thread m_thread;
};

}  // namespace engine::video
