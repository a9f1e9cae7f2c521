/*
 * Builds an EGL context and then a GLES renderer on it. A std::exception from either step leaves
 * its text as the reason, both are dropped and a null renderer takes over. So a renderer is set
 * whenever construction completes, which GetRenderer relies on when it dereferences the pointer.
 */
#include "platform/egl/HeadlessGraphics.h"

#include <cstdlib>
#include <string>

#include "platform/egl/EglSurfacelessContext.h"
#include "platform/egl/NullRenderer.h"
#include "platform/gles/GlesRenderer.h"

namespace platform {

HeadlessGraphics::HeadlessGraphics(bool allowGpu, int rasterThreads) {
    if (allowGpu && rasterThreads >= 0) {
        ::setenv("LP_NUM_THREADS", std::to_string(rasterThreads).c_str(), 0);
    }
    if (allowGpu) {
        try {
            m_context = std::make_unique<EglSurfacelessContext>();
            m_renderer = std::make_unique<GlesRenderer>(GlesRenderer::Screen::Offscreen);
            m_reason = GlesRenderer::Describe();
            return;
        } catch (const std::exception& error) {
            m_reason = error.what();
        }
        m_renderer.reset();
        m_context.reset();
    } else {
        m_reason = "GPU not requested";
    }
    m_renderer = std::make_unique<NullRenderer>();
}

std::shared_ptr<Renderer> HeadlessGraphics::MakeShared(bool allowGpu) {
    auto graphics = std::make_shared<HeadlessGraphics>(allowGpu);
    Renderer* renderer = &graphics->GetRenderer();
    // Aliasing constructor: the result points at the renderer but shares ownership of the whole
    // HeadlessGraphics, context included.
    return std::shared_ptr<Renderer>(std::move(graphics), renderer);
}

HeadlessGraphics::~HeadlessGraphics() {
    // The renderer frees its GL objects while the context is still current.
    m_renderer.reset();
    m_context.reset();
}

}  // namespace platform
