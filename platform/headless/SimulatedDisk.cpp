#include "platform/headless/SimulatedDisk.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

void SimulatedDisk::SetFreeBytes(std::size_t bytes) {
    m_state->freeBytes = bytes;
}

void SimulatedDisk::MakeRoom() {
    m_state->freeBytes.reset();
}

std::unique_ptr<Files> SimulatedDisk::NewFiles() const {
    std::shared_ptr<State> state = m_state;
    return std::make_unique<PosixFiles>(
        [state](int fd, const void* data, std::size_t size) -> ssize_t {
            if (!state->freeBytes) {
                return ::write(fd, data, size);
            }
            if (*state->freeBytes == 0 && size > 0) {
                ++state->refusedWrites;
                errno = ENOSPC;
                return -1;
            }
            // A short write first, as the kernel does when the space ends inside the buffer;
            // the writer's next call then meets the full disk.
            const ssize_t written = ::write(fd, data, std::min(size, *state->freeBytes));
            if (written > 0) {
                *state->freeBytes -= static_cast<std::size_t>(written);
            }
            return written;
        });
}

}  // namespace platform
