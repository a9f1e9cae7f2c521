/*
 * Takes one clip from opening to its end on the worker's thread. Run opens the stream and hands
 * over to Decode, which fills a spare buffer, stamps it with its showing time and pushes it, until
 * the clip ends, fails or the queue is closed. A VideoError is caught on the thread and reaches
 * the consumer as the text given to Finish.
 */
#include "engine/video/VideoDecodeWorker.h"

#include <chrono>

namespace engine::video {

// m_thread is declared last in the class, so the queue and counters exist before Run starts to use
// them.
VideoDecodeWorker::VideoDecodeWorker(const platform::VideoCodec& codec,
                                     std::vector<std::uint8_t> bytes, std::string name,
                                     bool looping)
    : m_codec(codec),
      m_bytes(std::move(bytes)),
      m_name(std::move(name)),
      m_looping(looping),
      m_thread([this] { Run(); }) {}

VideoDecodeWorker::~VideoDecodeWorker() {
    // Closing comes first because the worker may be waiting in Push for room, and the join would
    // then never return.
    m_queue.Close();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void VideoDecodeWorker::Run() {
    try {
        m_stream = m_codec.Open(std::move(m_bytes), m_name);
    } catch (const platform::VideoError& error) {
        m_queue.Finish(error.what());
        return;
    }
    Decode();
}

void VideoDecodeWorker::Decode() {
    using Clock = std::chrono::steady_clock;
    const double frameLength = 1.0 / m_stream->frameRate();
    double loopStart = 0.0;
    double lastTime = 0.0;
    int framesThisPass = 0;
    while (!m_queue.closed()) {
        platform::VideoFrame frame = m_queue.TakeSpare();
        bool decoded = false;
        try {
            const Clock::time_point begin = Clock::now();
            decoded = m_stream->Next(frame);
            const auto spent =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin);
            if (decoded) {
                m_decodeNanos += spent.count();
                ++m_framesDecoded;
            }
        } catch (const platform::VideoError& error) {
            m_queue.Finish(error.what());
            return;
        }
        if (!decoded) {
            m_queue.Recycle(std::move(frame));
            if (framesThisPass == 0) {
                // A clip without a single frame would loop for ever doing nothing.
                m_queue.Finish(m_framesDecoded == 0 ? "the clip has no frames" : "");
                return;
            }
            if (!m_looping) {
                m_queue.Finish({});
                return;
            }
            try {
                m_stream->Rewind();
            } catch (const platform::VideoError& error) {
                m_queue.Finish(error.what());
                return;
            }
            // The last frame keeps its full length before the next pass: at 25 frames a second
            // with the last frame at 0.96, loopStart becomes 0.96 + 0.04 = 1.00, and a frame at
            // 0.04 is then due at 1.04.
            loopStart += lastTime + frameLength;
            framesThisPass = 0;
            continue;
        }
        ++framesThisPass;
        lastTime = frame.time;
        const double showAt = loopStart + frame.time;
        // Push refuses only once the consumer has closed the queue, so there is nobody left to
        // call Finish for.
        if (!m_queue.Push(TimedFrame{showAt, std::move(frame)})) {
            return;
        }
    }
}

}  // namespace engine::video
