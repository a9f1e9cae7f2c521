/*
 * Drives a game loop on a clock set by hand, so frames run as fast as the caller asks. Advance and
 * RunFrames work out each frame's time, and RunOneFrame sets the clock, pumps events and then runs
 * the loop.
 */
#include "platform/headless/HeadlessHost.h"

#include <stdexcept>

namespace platform {

namespace {
constexpr double kTimeTolerance = 1e-9;
}

HeadlessHost::HeadlessHost(HostLoop& loop, int frameRate) : m_loop(&loop) {
    // Throws on a bad rate before the loop is attached.
    SetFrameRate(frameRate);
    m_device.frameRate = frameRate;
    m_loop->AttachPlatform(this);
}

HeadlessHost::~HeadlessHost() {
    // Another host may have attached itself since, and must not be detached.
    if (m_loop && m_loop->platform() == this) {
        m_loop->AttachPlatform(nullptr);
    }
}

void HeadlessHost::SetFrameRate(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        throw std::invalid_argument("The headless frame rate must be positive");
    }
    m_frameRate = framesPerSecond;
    // Frame times are counted from here so that they do not drift by adding 1/fps up.
    m_base = m_clock.Now();
    m_sinceBase = 0;
    m_target = m_clock.Now();
}

void HeadlessHost::RunOneFrame(double at) {
    if (!m_loop) {
        throw std::logic_error("The headless host's loop is gone: make the host after the World");
    }
    m_clock.Set(at);
    PumpEvents();
    m_loop->RunFrame();
    ++m_sinceBase;
    ++m_framesRun;
    if (m_loop->quitRequested()) {
        Quit();
    }
}

void HeadlessHost::Advance(double seconds) {
    if (seconds < 0.0) {
        return;
    }
    // Time short of a frame carries over. At 60 fps from base 0, Advance(0.025) runs the frame at
    // 0.0167 but not 0.0333; Advance(0.01) then reaches 0.035 and runs it.
    m_target += seconds;
    for (;;) {
        double next = m_base + static_cast<double>(m_sinceBase + 1) / m_frameRate;
        if (next > m_target + kTimeTolerance) {
            break;
        }
        RunOneFrame(next);
    }
}

void HeadlessHost::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        double next = m_base + static_cast<double>(m_sinceBase + 1) / m_frameRate;
        RunOneFrame(next);
        // Keeps Advance from counting these frames' time again.
        if (m_target < next) {
            m_target = next;
        }
    }
}

void HeadlessHost::SetPaused(bool paused) {
    if (m_loop) {
        m_loop->SetPaused(paused);
    }
}

void HeadlessHost::SetFocus(bool hasFocus) {
    if (m_loop) {
        m_loop->NotifyFocus(hasFocus);
    }
}

void HeadlessHost::Quit() {
    // The loop is notified once, however often this is called.
    if (!m_quit) {
        m_quit = true;
        if (m_loop) {
            m_loop->NotifyQuit();
        }
    }
}

}  // namespace platform
