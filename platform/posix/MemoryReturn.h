#pragma once
// How the C library's allocator gives memory back to the OS. By default glibc raises its
// threshold for mapping big blocks on their own each time one is freed, so later pictures,
// textures and GL buffers come from the shared heap, whose freed middle is never returned:
// the resident size then keeps the high-water mark of every block ever freed.
// A backend: may use platform/api and the OS; the app calls it once at start.

#include <cstddef>

namespace platform {

// Blocks of `bytes` and more are mapped on their own (and unmapped when freed), whatever was
// freed before; the heap's free top is trimmed beyond the same amount.
void ReturnBigBlocksToOs(std::size_t bytes = std::size_t{4} << 20);

}  // namespace platform
