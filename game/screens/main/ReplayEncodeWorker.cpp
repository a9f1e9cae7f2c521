/*
 * Runs a video writer on its own thread, fed through a bounded queue under one mutex. The producer
 * pushes frames and wakes the thread, which takes one at a time and writes it outside the lock, so
 * pushing does not wait for a write. Closing lets the queue drain and finishes the file, while
 * cancelling or an error leaves the loop early and deletes it. The outcome is published together
 * with the done flag, so error() is final once done() is true.
 */
#include "game/screens/main/ReplayEncodeWorker.h"

#include <exception>
#include <filesystem>
#include <memory>

ReplayEncodeWorker::ReplayEncodeWorker(const platform::VideoEncoder& encoder, std::string path,
                                       int width, int height, int fps, std::size_t queueFrames)
    : m_path(std::move(path)), m_queueFrames(queueFrames) {
    // The encoder is captured by reference and must live until the clip is open. The thread starts
    // in the constructor body, after the members it uses are initialised.
    m_thread =
        std::thread([this, &encoder, width, height, fps] { Main(encoder, width, height, fps); });
}

ReplayEncodeWorker::~ReplayEncodeWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Destroying the worker before it is done abandons frames still queued, even after Close.
        // The join still waits for a write in progress.
        if (!m_done) {
            m_cancelled = true;
        }
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool ReplayEncodeWorker::TryPush(std::vector<std::uint8_t> rgba) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A full queue is a reason to retry, but after Close or once the worker is done the answer
        // stays false.
        if (m_closed || m_done || m_queue.size() >= m_queueFrames) {
            return false;
        }
        m_queue.push_back(std::move(rgba));
    }
    m_wake.notify_one();
    return true;
}

void ReplayEncodeWorker::Close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_wake.notify_one();
}

void ReplayEncodeWorker::Cancel() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
        m_queue.clear();
    }
    m_wake.notify_one();
}

bool ReplayEncodeWorker::done() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
}

int ReplayEncodeWorker::written() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

std::string ReplayEncodeWorker::error() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

std::string ReplayEncodeWorker::encoderName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_encoderName;
}

bool ReplayEncodeWorker::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough: m_busy covers the frame already taken off it but still being
    // written.
    return m_idle.wait_for(lock, limit, [this] { return m_done || (m_queue.empty() && !m_busy); });
}

void ReplayEncodeWorker::Main(const platform::VideoEncoder& encoder, int width, int height,
                              int fps) {
    std::unique_ptr<platform::VideoWriter> writer;
    std::string error;
    try {
        writer = encoder.Create(m_path, width, height, fps);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_encoderName = writer->encoderName();
    } catch (const std::exception& e) {
        error = e.what();
    }
    bool cancelled = false;
    while (writer && error.empty()) {
        std::vector<std::uint8_t> frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_cancelled || m_closed || !m_queue.empty(); });
            // Cancellation is tested before the queue, so it wins over frames still waiting and
            // over Close.
            if (m_cancelled) {
                cancelled = true;
                break;
            }
            if (m_queue.empty()) {
                break;  // closed and everything written
            }
            frame = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
        }
        try {
            writer->Write(frame.data());
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_busy = false;
        ++m_written;
        m_idle.notify_all();
    }
    if (writer && error.empty() && !cancelled) {
        try {
            writer->Finish();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    // The writer is destroyed before the file is removed, since some systems refuse to delete an
    // open file.
    writer.reset();
    if (cancelled || !error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);  // a partial clip is no clip
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_error = cancelled && error.empty() ? "cancelled" : error;
    m_done = true;
    m_idle.notify_all();
}
