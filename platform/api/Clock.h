#pragma once
// Monotonic time source the frame loop reads engine time from.

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start; never goes back.
    virtual double Now() const = 0;
};

}  // namespace platform
