#pragma once
// A clock that moves only when told to; tests and the headless host step it.

#include "platform/api/Clock.h"

namespace platform {

class VirtualClock : public Clock {
public:
    double Now() const override { return m_now; }
    // Never goes back: a reading before the current one is ignored.
    void Set(double now) {
        if (now > m_now) {
            m_now = now;
        }
    }
    void Add(double seconds) { Set(m_now + seconds); }

private:
    double m_now = 0.0;
};

}  // namespace platform
