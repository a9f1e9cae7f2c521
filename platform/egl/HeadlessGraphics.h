#pragma once
// Offscreen graphics for the headless host and tests: an EGL surfaceless GLES 3 context
// (Mesa's llvmpipe when there is no GPU) with the GLES renderer drawing into an offscreen
// screen, or the null renderer when no EGL display can be had.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include <memory>
#include <string>

#include "platform/api/Renderer.h"

namespace platform {

class EglSurfacelessContext;

class HeadlessGraphics {
public:
    // Never throws for a missing GPU: falls back to the null renderer and says why in Reason().
    // With allowGpu false the null renderer is used straight away. rasterThreads >= 0 asks a
    // software rasteriser (llvmpipe) for that many threads (0: it draws on the calling thread)
    // unless LP_NUM_THREADS is set already; it counts only before the first context of the
    // process is made.
    explicit HeadlessGraphics(bool allowGpu = true, int rasterThreads = -1);
    ~HeadlessGraphics();
    HeadlessGraphics(const HeadlessGraphics&) = delete;
    HeadlessGraphics& operator=(const HeadlessGraphics&) = delete;

    // A renderer that keeps its graphics (and context) alive for as long as it is held, for
    // hosts that take a shared renderer.
    static std::shared_ptr<Renderer> MakeShared(bool allowGpu = true);

    Renderer& GetRenderer() { return *m_renderer; }
    bool HasGpu() const { return !m_renderer->IsNull(); }
    // Why there is no GPU renderer, or the GL renderer's description when there is one.
    const std::string& Reason() const { return m_reason; }

private:
    std::unique_ptr<EglSurfacelessContext> m_context;
    std::unique_ptr<Renderer> m_renderer;
    std::string m_reason;
};

}  // namespace platform
