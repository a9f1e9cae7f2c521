#pragma once
// Pins the C library's local time zone to UTC+8 (no daylight saving) for one test, so results
// never depend on the machine's zone.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class FixedTimeZone {
public:
    FixedTimeZone() {
        if (const char* tz = std::getenv("TZ")) {
            m_previous = tz;
        }
        setenv("TZ", "UTC-8", 1);
        tzset();
    }
    ~FixedTimeZone() {
        if (m_previous) {
            setenv("TZ", m_previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};
