#pragma once
// The sandbox's notion of now. The server answers "Date" headers and runs every daily rule from
// one clock, which tests replace with a manual one to move to another day without waiting.
// Days and local times are China Standard Time (UTC+8), the players' time zone.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace sandbox {

using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;

Clock SystemClock();

// A clock that stands still until moved; safe to read from the server's threads.
class ManualClock {
public:
    explicit ManualClock(TimePoint start);
    TimePoint Now() const;
    void Advance(std::chrono::seconds delta);
    Clock AsClock();

private:
    std::atomic<std::int64_t> m_seconds;
};

// "yyyy-MM-dd" of the local day.
std::string DayKey(TimePoint time);
// "yyyy-MM-dd HH:mm:ss" local time.
std::string LocalDateTimeText(TimePoint time);
// RFC 9110 IMF-fixdate, e.g. "Wed, 23 Dec 2026 15:32:29 GMT".
std::string HttpDate(TimePoint time);
// Seconds since 1970-01-01 00:00 UTC.
std::int64_t UnixSeconds(TimePoint time);

}  // namespace sandbox
