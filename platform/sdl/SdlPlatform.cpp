/*
 * Joins window, renderer, sound and host bridge into one platform and connects them to the frame
 * loop. Window callbacks pass focus and pause on to the loop, and each way of quitting sets
 * m_quit. The loop may disappear first, so later uses check m_loop for null.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdio>

#include "platform/gles/GlesRenderer.h"
#include "platform/sdlaudio/SdlMixerAudio.h"

namespace platform {

// The window is the first member because the renderer needs its GL context; members are destroyed
// in reverse, so the context also outlives the renderer.
SdlPlatform::SdlPlatform(HostLoop& loop, Options options)
    : m_window(options.title),
      m_renderer(std::make_unique<GlesRenderer>(GlesRenderer::Screen::DefaultFramebuffer)),
      m_loop(&loop) {
    SdlMixerAudio::Options audio;
    audio.root = options.audioRoot;
    m_audio = std::make_unique<SdlMixerAudio>(audio);
    if (!m_audio->ok()) {
        std::fprintf(stderr, "colorgame: no sound (%s); playing silently\n",
                     m_audio->error().c_str());
    }
    if (options.bridge) {
        m_bridge = options.bridge;
    } else {
        m_ownBridge = std::make_unique<SdlHostBridge>();
        m_bridge = m_ownBridge.get();
    }
    m_window.onFocus = [this](bool hasFocus) {
        if (m_loop) {
            m_loop->NotifyFocus(hasFocus);
        }
    };
    m_window.onPause = [this](bool paused) {
        if (m_loop) {
            m_loop->SetPaused(paused);
        }
    };
    // Attached last, when all the parts the loop may ask for exist.
    m_loop->AttachPlatform(this);
}

SdlPlatform::~SdlPlatform() {
    SdlWindow::KeepLoadedLibraries();  // before the sound back end goes
    m_window.onFocus = nullptr;
    m_window.onPause = nullptr;
    // Detaches only if the loop still points here, so a platform attached later is left in place.
    if (m_loop && m_loop->platform() == this) {
        m_loop->AttachPlatform(nullptr);
    }
}

void SdlPlatform::LoopGone() {
    m_loop = nullptr;
    m_quit = true;
}

AudioDevice& SdlPlatform::audio() {
    return *m_audio;
}

Renderer* SdlPlatform::renderer() {
    return m_renderer.get();
}

bool SdlPlatform::hasSound() const {
    return m_audio->ok();
}

void SdlPlatform::PumpEvents() {
    if (m_quit) {
        return;
    }
    const bool open = m_window.PumpEvents();
    // Returning here also keeps the bridge from opening a dialog after the end.
    if (!open || (stopWhen && stopWhen())) {
        Quit();
        return;
    }
    m_bridge->Pump();
}

void SdlPlatform::Quit() {
    if (!m_quit) {
        // Set before the loop is told, so a Quit called from within that notification does
        // nothing.
        m_quit = true;
        if (m_loop) {
            m_loop->NotifyQuit();
        }
    }
}

void SdlPlatform::EndFrame() {
    m_window.SwapBuffers();
    if (m_loop && m_loop->quitRequested()) {
        Quit();
    }
}

void SdlPlatform::IdleWhileMinimised(double seconds) {
    if (m_window.minimised() && !m_quit) {
        // Passing null leaves the event in the queue for the next PumpEvents; 0.25 seconds becomes
        // 250 ms.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
    }
}

}  // namespace platform
