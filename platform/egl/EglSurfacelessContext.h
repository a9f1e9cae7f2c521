#pragma once
// A GLES 3 context with no surface, current on the creating thread (EGL_MESA_platform_surfaceless
// and EGL_KHR_surfaceless_context).

#include <stdexcept>

namespace platform {

class EglSurfacelessContext {
public:
    // Throws std::runtime_error naming the step that failed.
    EglSurfacelessContext();
    ~EglSurfacelessContext();
    EglSurfacelessContext(const EglSurfacelessContext&) = delete;
    EglSurfacelessContext& operator=(const EglSurfacelessContext&) = delete;

private:
    void* m_display = nullptr;
    void* m_context = nullptr;
};

}  // namespace platform
