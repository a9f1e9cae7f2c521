/*
 * One mutex guards all the queue's state and one condition variable serves both sides, so a change
 * that can release a waiter notifies everyone. Frames go in through Push and out through TakeFirst
 * or TakeDue; their buffers come back through Recycle, or from frames TakeDue skips, and leave
 * again through TakeSpare. Finish leaves queued frames to be taken, while Close makes Push refuse
 * even when there is room.
 */
#include "engine/video/FrameQueue.h"

namespace engine::video {

bool FrameQueue::Push(TimedFrame frame) {
    std::unique_lock lock(m_mutex);
    // Close has to end this wait too: with the queue full and nobody taking frames, the worker
    // would never wake.
    m_changed.wait(lock, [this] { return m_closed || m_frames.size() < m_capacity; });
    if (m_closed) {
        return false;
    }
    m_frames.push_back(std::move(frame));
    m_changed.notify_all();
    return true;
}

platform::VideoFrame FrameQueue::TakeSpare() {
    std::lock_guard lock(m_mutex);
    if (m_spare.empty()) {
        return {};
    }
    platform::VideoFrame spare = std::move(m_spare.back());
    m_spare.pop_back();
    return spare;
}

void FrameQueue::Finish(std::string error) {
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_error = std::move(error);
    m_changed.notify_all();
}

void FrameQueue::Close() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

bool FrameQueue::closed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

std::optional<TimedFrame> FrameQueue::TakeFirst(bool wait) {
    std::unique_lock lock(m_mutex);
    if (wait) {
        m_changed.wait(lock, [this] { return !m_frames.empty() || m_finished; });
    }
    if (m_frames.empty()) {
        return std::nullopt;
    }
    TimedFrame first = std::move(m_frames.front());
    m_frames.pop_front();
    m_changed.notify_all();
    return first;
}

std::optional<TimedFrame> FrameQueue::TakeDue(double playbackTime, bool wait) {
    std::unique_lock lock(m_mutex);
    std::optional<TimedFrame> newest;
    while (true) {
        // Front to back is showing order: stop at the first frame not due yet.
        while (!m_frames.empty() && m_frames.front().showAt <= playbackTime) {
            // A newer due frame replaces this one: with frames at 0.00, 0.04 and 0.08 and
            // playbackTime 0.05, 0.00 goes to the pool, 0.04 is returned and 0.08 stays.
            if (newest) {
                m_spare.push_back(std::move(newest->frame));
            }
            newest = std::move(m_frames.front());
            m_frames.pop_front();
            m_changed.notify_all();
        }
        // A frame still queued is not due, so the search is complete; an empty queue proves
        // nothing until the worker has finished.
        if (!wait || !m_frames.empty() || m_finished) {
            return newest;
        }
        m_changed.wait(lock, [this] { return !m_frames.empty() || m_finished; });
    }
}

void FrameQueue::Recycle(platform::VideoFrame frame) {
    std::lock_guard lock(m_mutex);
    m_spare.push_back(std::move(frame));
}

bool FrameQueue::finished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

std::size_t FrameQueue::size() const {
    std::lock_guard lock(m_mutex);
    return m_frames.size();
}

std::string FrameQueue::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

}  // namespace engine::video
