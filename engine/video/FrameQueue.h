#pragma once
// The hand-over between a clip's decoding worker and the main thread: a small bounded queue of
// decoded frames in showing order, and a pool of spent frame buffers going back, so that a
// playing clip allocates no pixel memory after its first few frames. Thread-safe.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/Video.h"

namespace engine::video {

struct TimedFrame {
    // Playback seconds at which the frame is due (grows on across loops).
    double showAt = 0.0;
    platform::VideoFrame frame;
};

class FrameQueue {
public:
    explicit FrameQueue(std::size_t capacity) : m_capacity(capacity) {}

    // Worker side. Waits for room; false once the consumer closed the queue.
    bool Push(TimedFrame frame);
    // A spent buffer to decode into, or an empty frame when none is back yet.
    platform::VideoFrame TakeSpare();
    // No more frames will come: the clip ended (error empty) or failed.
    void Finish(std::string error);
    // The consumer has gone: wakes and stops the worker.
    void Close();
    bool closed() const;

    // Main side. The first frame queued; with wait, blocks until there is one or the worker
    // finished.
    std::optional<TimedFrame> TakeFirst(bool wait);
    // Removes every frame due at playbackTime and returns the newest of them (the others go
    // back to the pool); none when nothing is due. With wait, first blocks until a frame that
    // is not yet due is queued or the worker finished, so that every due frame is seen.
    std::optional<TimedFrame> TakeDue(double playbackTime, bool wait);
    void Recycle(platform::VideoFrame frame);

    bool finished() const;
    // Frames queued and not taken yet.
    std::size_t size() const;
    std::string error() const;

private:
    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<TimedFrame> m_frames;
    std::vector<platform::VideoFrame> m_spare;
    bool m_finished = false;
    bool m_closed = false;
    std::string m_error;
};

}  // namespace engine::video
