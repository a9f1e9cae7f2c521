#pragma once
// Allocations that Mesa's GL driver, SDL and D-Bus keep for the life of the process: not ours
// to free, so sanitizer builds do not report them. Included by each backend that loads one of
// them; the definition is weak so that any number of backends can share it in one program.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

// What the GL driver or SDL allocate inside this scope is never reported as a leak: they
// keep such allocations for the process's life and may unload their libraries on shutdown,
// after which leak reports cannot tell their blocks from ours by module.
struct ThirdPartyAllocations {
#if defined(__SANITIZE_ADDRESS__)
    ThirdPartyAllocations() {
        __lsan_disable();
    }
    ~ThirdPartyAllocations() {
        __lsan_enable();
    }
#else
    ThirdPartyAllocations() = default;
#endif
    ThirdPartyAllocations(const ThirdPartyAllocations&) = delete;
    ThirdPartyAllocations& operator=(const ThirdPartyAllocations&) = delete;
};

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libdbus-1.so\n"
           "leak:libSDL2\n"
           "leak:libX11.so\n";
}
#endif
