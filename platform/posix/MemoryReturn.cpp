#include "platform/posix/MemoryReturn.h"

#include <malloc.h>

#include <climits>

namespace platform {

void ReturnBigBlocksToOs(std::size_t bytes) {
#if defined(__GLIBC__)
    const int threshold =
        bytes > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
    // Setting either fixes it: the threshold no longer follows freed blocks.
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
#else
    (void)bytes;
#endif
}

}  // namespace platform
