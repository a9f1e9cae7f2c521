/*
 * Plays a clip on the main thread by moving decoded frames from the worker's queue into a texture.
 * Open starts a worker; Advance calls Prepare until a first frame arrives, and from then on adds
 * up time and shows what TakeDue returns. A clip is running as long as m_worker is set: Stop, Fail
 * and the end of a clip that does not loop reset it, after which Advance does nothing.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/video/VideoBackend.h"

namespace engine::video {

bool VideoPlayer::Open(std::vector<std::uint8_t> bytes, const std::string& name) {
    // Destroying the old worker joins its thread, so this can wait for a decode in progress.
    Stop();
    m_name = name;
    m_error.clear();
    m_prepared = false;
    m_time = 0.0;
    m_frameTime = 0.0;
    m_framesShown = 0;
    const platform::VideoCodec* codec = VideoBackend::Current().codec;
    if (!codec) {
        Fail("video clip " + name + " cannot play: no video codec in this World " +
             "(set VideoBackend::Current().codec)");
        return false;
    }
    m_worker = std::make_unique<VideoDecodeWorker>(*codec, std::move(bytes), name, isLooping);
    return true;
}

void VideoPlayer::Stop() {
    m_worker.reset();
}

void VideoPlayer::Update() {
    Advance(Time::Current().deltaTime);
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::Advance(double deltaTime) {
    if (!m_worker) {
        return;
    }
    const bool lockstep = VideoBackend::Current().lockstep;
    FrameQueue& queue = m_worker->queue();
    // The step that prepares does not add its deltaTime, so playback starts at 0 however long
    // opening took.
    if (!m_prepared) {
        Prepare(lockstep);
        return;
    }
    m_time += deltaTime;
    if (std::optional<TimedFrame> due = queue.TakeDue(m_time, lockstep)) {
        Show(std::move(*due));
    }
    if (queue.finished()) {
        // An error ends the clip at once, dropping frames still queued. A normal end waits for the
        // queue to empty: with the last frame due at 2.0 and m_time at 1.9, the worker stays for
        // another step.
        if (const std::string error = queue.error(); !error.empty()) {
            Fail(error);
        } else if (queue.size() == 0) {
            m_worker.reset();  // a clip that does not loop has shown its last frame
        }
    }
}

void VideoPlayer::Prepare(bool wait) {
    FrameQueue& queue = m_worker->queue();
    std::optional<TimedFrame> first = queue.TakeFirst(wait);
    if (!first) {
        if (queue.finished()) {
            const std::string error = queue.error();
            Fail(error.empty() ? "video clip " + m_name + " has no frames" : error);
        }
        return;
    }
    const platform::VideoFrame& frame = first->frame;
    if (!m_texture || m_texture->width() != frame.width || m_texture->height() != frame.height) {
        m_texture = std::make_shared<Texture>(frame.width, frame.height);
    }
    Show(std::move(*first));
    // Set before the handler runs, so that it finds isPrepared() true.
    m_prepared = true;
    if (targetImage) {
        targetImage->texture = m_texture;
    }
    if (!prepareCompleted.IsEmpty()) {
        prepareCompleted(this);
    }
}

void VideoPlayer::Show(TimedFrame frame) {
    m_texture->SwapPixels(frame.frame.rgba);
    m_frameTime = frame.showAt;
    ++m_framesShown;
    // The texture's old pixels go back to the worker as the next buffer to decode into.
    m_worker->queue().Recycle(std::move(frame.frame));
}

void VideoPlayer::Fail(const std::string& message) {
    m_error = message;
    // Reset before the handler is called, so a worker started by an Open inside the handler is
    // kept.
    m_worker.reset();
    LogError(message);
    if (!errorReceived.IsEmpty()) {
        errorReceived(this, message);
    }
}

}  // namespace engine::video
