#include "engine/core/Engine.h"

#include "platform/api/Platform.h"

namespace engine {

Engine::Engine() : m_loop(*this), m_scenes(*this) {}

Engine::~Engine() {
    // Scenes go first, while the loop and the routines they call into still exist.
    m_scenes.Clear();
    m_shuttingDown = true;
    m_routines.Clear();
    // A host that outlives its World must not call into it again.
    if (platform::Platform* host = m_platform) {
        AttachPlatform(nullptr);
        host->LoopGone();
    }
}

void Engine::AttachPlatform(platform::Platform* host) {
    m_platform = host;
    m_loop.SetClock(host ? &host->clock() : nullptr);
}

}  // namespace engine
