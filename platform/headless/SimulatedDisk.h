#pragma once
// A data folder that can run out of space, for tests of what the game does on a full disk:
// real POSIX files whose writes stop with ENOSPC once the free bytes are used up, part-way
// through a file as on a real disk. Every NewFiles() of one disk shares its free space.

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/posix/PosixFiles.h"

namespace platform {

class SimulatedDisk {
public:
    // Room for `bytes` more bytes from now on (what is deleted meanwhile gives none back).
    void SetFreeBytes(std::size_t bytes);
    // No room at all: the next byte written fails.
    void Fill() { SetFreeBytes(0); }
    // Room without limit again, as after the player freed space.
    void MakeRoom();

    // Writes that stopped for want of space so far.
    int refusedWrites() const { return m_state->refusedWrites; }

    // Durable files of the data folder writing through this disk.
    std::unique_ptr<Files> NewFiles() const;

private:
    struct State {
        std::optional<std::size_t> freeBytes;  // empty: unlimited
        int refusedWrites = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace platform
