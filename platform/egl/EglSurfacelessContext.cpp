/*
 * Gives the calling thread an OpenGL ES 3 context that needs no window and no surface. The
 * constructor takes the display all contexts of the process share, checks that it can work without
 * surfaces, then picks a config, creates the context and makes it current. A step that cannot be
 * completed throws std::runtime_error. The destructor gives back the context alone, and the
 * display stays for the next one.
 */
#include "platform/egl/EglSurfacelessContext.h"
#include "platform/egl/ThirdPartyLeaks.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Matches whole names only, since one name can begin another: searching "EGL_KHR_image_base
// EGL_KHR_image" for "EGL_KHR_image" rejects the hit at 0, which is followed by '_', and accepts
// the one at 19. A null list, which eglQueryString returns on failure, counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool startOk = at == list || at[-1] == ' ';
        const bool endOk = at[length] == '\0' || at[length] == ' ';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}

[[noreturn]] void Fail(const char* step) {
    throw std::runtime_error(std::string("EGL surfaceless: ") + step + " failed (error 0x" + [] {
        char code[16];
        std::snprintf(code, sizeof code, "%x", eglGetError());
        return std::string(code);
    }() + ")");
}

// One display for the whole process, initialised on first use and never terminated: Mesa
// unloads its driver on eglTerminate, and re-initialising per context costs more than the
// context itself.
EGLDisplay SharedDisplay() {
    // The language runs this initialiser once even with several threads. If it throws, the
    // variable stays uninitialised and the next call tries again.
    static EGLDisplay display = [] {
        [[maybe_unused]] const ThirdPartyAllocations scope;
        // With no display yet, this asks for the client extensions, which tell what kinds of
        // display can be opened.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            throw std::runtime_error(
                "EGL surfaceless: EGL_MESA_platform_surfaceless is not offered");
        }
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            throw std::runtime_error("EGL surfaceless: eglGetPlatformDisplayEXT is missing");
        }
        EGLDisplay made =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (made == EGL_NO_DISPLAY) {
            Fail("eglGetPlatformDisplayEXT");
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (!eglInitialize(made, &major, &minor)) {
            Fail("eglInitialize");
        }
        return made;
    }();
    return display;
}

}  // namespace

EglSurfacelessContext::EglSurfacelessContext() {
    EGLDisplay display = SharedDisplay();
    [[maybe_unused]] const ThirdPartyAllocations scope;
    m_display = display;
    // This extension of the display is what allows eglMakeCurrent below to take EGL_NO_SURFACE.
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        throw std::runtime_error("EGL surfaceless: EGL_KHR_surfaceless_context is not offered");
    }
    // Must precede eglCreateContext, which creates a context for the API bound to the current
    // thread.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Fail("eglBindAPI");
    }
    // Drawing goes to framebuffer objects, so any ES 3 config will do; without one, a context
    // with no config (EGL_KHR_no_config_context).
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when nothing matches and then reports a count of 0, so both
    // results are tested.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0) {
        if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
            Fail("eglChooseConfig");
        }
        config = nullptr;  // EGL_NO_CONFIG_KHR
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        Fail("eglCreateContext");
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // The destructor does not run when the constructor throws, so the context has to be
        // released here.
        eglDestroyContext(display, context);
        Fail("eglMakeCurrent");
    }
    m_context = context;
}

EglSurfacelessContext::~EglSurfacelessContext() {
    [[maybe_unused]] const ThirdPartyAllocations scope;
    // Unbinds first, because EGL keeps a destroyed context alive while it is current. This acts on
    // the calling thread, so destroy the object on the thread where its context is current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
}

}  // namespace platform
