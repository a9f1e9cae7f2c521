#include "platform/headless/HeadlessHost.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace platform {

namespace {
constexpr double kTimeTolerance = 1e-9;
}

HeadlessHost::HeadlessHost(int frameRate)
    : m_world(&engine::World::Current()), m_engine(engine::Engine::Current()) {
    SetFrameRate(frameRate);
    m_device.frameRate = frameRate;
    m_engine.AttachPlatform(this);
}

HeadlessHost::~HeadlessHost() {
    // A host that outlives its World has nothing left to detach from.
    engine::World* world = engine::World::TryCurrent();
    if (world != m_world || world->FindService<engine::Engine>() != &m_engine) {
        return;
    }
    if (m_engine.platform() == this) {
        m_engine.AttachPlatform(nullptr);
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
    m_clock.Set(at);
    PumpEvents();
    m_engine.loop().Frame();
    ++m_sinceBase;
    ++m_framesRun;
    if (m_engine.quitRequested()) {
        Quit();
    }
}

void HeadlessHost::Advance(double seconds) {
    if (seconds < 0.0) {
        return;
    }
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
        if (m_target < next) {
            m_target = next;
        }
    }
}

void HeadlessHost::SetPaused(bool paused) {
    m_engine.loop().SetPaused(paused);
}

void HeadlessHost::SetFocus(bool hasFocus) {
    m_engine.loop().NotifyFocus(hasFocus);
}

void HeadlessHost::Quit() {
    if (!m_quit) {
        m_quit = true;
        m_engine.loop().NotifyQuit();
    }
}

}  // namespace platform
