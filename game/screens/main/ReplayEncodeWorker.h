#pragma once
// The encoder thread of a replay export: takes rendered RGBA frames from a short queue and
// writes them to the video file, so that the game frame that rendered them never waits for the
// encoder. Frames are handed over by the main thread only; Close ends the clip.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/VideoEncoder.h"

class ReplayEncodeWorker {
public:
    // Opens the clip on the worker thread; the encoder stays the caller's.
    ReplayEncodeWorker(const platform::VideoEncoder& encoder, std::string path, int width,
                       int height, int fps, std::size_t queueFrames);
    // Cancels what is not written yet and joins.
    ~ReplayEncodeWorker();
    ReplayEncodeWorker(const ReplayEncodeWorker&) = delete;
    ReplayEncodeWorker& operator=(const ReplayEncodeWorker&) = delete;

    // Queues a frame unless the queue is full; false then (try again next frame).
    bool TryPush(std::vector<std::uint8_t> rgba);
    // No more frames: the worker writes what is queued and completes the file.
    void Close();
    // Drops what is queued and stops; the partial file is removed.
    void Cancel();

    // The worker has stopped (file complete, failed or cancelled).
    bool done() const;
    // Frames written so far.
    int written() const;
    // Empty unless the worker failed.
    std::string error() const;
    // The encoder's name once the clip is open.
    std::string encoderName() const;
    // Blocks up to `limit` until every frame pushed so far is written or the worker stopped.
    bool WaitIdle(std::chrono::milliseconds limit);

private:
    void Main(const platform::VideoEncoder& encoder, int width, int height, int fps);

    std::string m_path;
    std::size_t m_queueFrames;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::vector<std::uint8_t>> m_queue;
    bool m_closed = false;
    bool m_cancelled = false;
    bool m_done = false;
    bool m_busy = false;
    int m_written = 0;
    std::string m_error;
    std::string m_encoderName;
    std::thread m_thread;
};
