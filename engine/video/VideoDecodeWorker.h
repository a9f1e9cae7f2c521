#pragma once
// One clip opened and decoded ahead on a thread of its own into a FrameQueue, looping when
// asked: each pass through the clip is stamped after the previous one, so showing times only
// grow. Opening reads and probes the clip, so it happens on the worker too; a clip that does
// not open finishes the queue with the codec's error.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/FrameQueue.h"
#include "platform/api/Video.h"

namespace engine::video {

class VideoDecodeWorker {
public:
    // Frames decoded ahead of the one shown.
    static constexpr std::size_t kQueuedFrames = 3;

    // The codec must outlive the worker.
    VideoDecodeWorker(const platform::VideoCodec& codec, std::vector<std::uint8_t> bytes,
                      std::string name, bool looping);
    // Stops the thread and waits for it.
    ~VideoDecodeWorker();
    VideoDecodeWorker(const VideoDecodeWorker&) = delete;
    VideoDecodeWorker& operator=(const VideoDecodeWorker&) = delete;

    FrameQueue& queue() { return m_queue; }
    // Frames decoded and not taken yet.
    std::size_t queued() const { return m_queue.size(); }

    // Decoding cost so far, on the worker's thread: frames and seconds spent in the decoder.
    std::int64_t framesDecoded() const { return m_framesDecoded.load(); }
    double decodeSeconds() const { return static_cast<double>(m_decodeNanos.load()) * 1e-9; }

private:
    void Run();
    void Decode();

    const platform::VideoCodec& m_codec;
    std::vector<std::uint8_t> m_bytes;
    const std::string m_name;
    const bool m_looping;
    std::unique_ptr<platform::VideoStream> m_stream;
    FrameQueue m_queue{kQueuedFrames};
    std::atomic<std::int64_t> m_framesDecoded{0};
    std::atomic<std::int64_t> m_decodeNanos{0};
    std::thread m_thread;
};

}  // namespace engine::video
