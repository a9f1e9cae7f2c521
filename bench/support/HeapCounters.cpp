/*
 * Replaces the global allocation operators with malloc and free plus bookkeeping in atomic
 * counters, which the bench functions read. The array and sized forms forward to the plain ones,
 * so a block is counted once on each side.
 */
#include "bench/support/HeapCounters.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_current{0}, g_peak{0}, g_count{0};

}  // namespace

// Replacing the global allocator pairs malloc with free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // malloc(0) may return null, which would look like running out of memory, so at least one byte
    // is requested.
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    const long long now = g_current += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a peak at
    // least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    ++g_count;
    return p;
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    if (p) {
        // The size must be read while the block is still allocated, hence before free.
        g_current -= static_cast<long long>(malloc_usable_size(p));
        std::free(p);
    }
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop

namespace bench {

long long HeapLiveBytes() {
    return g_current.load();
}

long long HeapPeakBytes() {
    return g_peak.load();
}

void ResetHeapPeak() {
    g_peak = g_current.load();
}

long long HeapAllocations() {
    return g_count.load();
}

}  // namespace bench
