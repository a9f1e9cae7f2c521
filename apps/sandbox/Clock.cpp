/*
 * Supplies the real and the manual clock and turns time points into text. The three text functions
 * share ToCivil, which shifts a time by an offset and splits it into calendar parts: DayKey and
 * LocalDateTimeText pass the local offset, HttpDate passes zero. ManualClock keeps its time as an
 * atomic count of seconds, which the function from AsClock reads on each call.
 */
#include "apps/sandbox/Clock.h"

#include <array>
#include <cstdio>

namespace sandbox {

namespace {

constexpr auto kLocalOffset = std::chrono::hours(8);

struct Civil {
    int year;
    unsigned month, day, hour, minute, second, weekday;
};

// The offset is added before the day is cut off, so 17:00 UTC on 1 January becomes 01:00 on 2
// January local time. floor, unlike a cast, also rounds times before 1970 down to the right day.
Civil ToCivil(TimePoint time, std::chrono::seconds offset) {
    using namespace std::chrono;
    const auto shifted = floor<seconds>(time) + offset;
    const auto dayPoint = floor<days>(shifted);
    const year_month_day ymd{dayPoint};
    const hh_mm_ss hms{shifted - dayPoint};
    return {static_cast<int>(ymd.year()),
            static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day()),
            static_cast<unsigned>(hms.hours().count()),
            static_cast<unsigned>(hms.minutes().count()),
            static_cast<unsigned>(hms.seconds().count()),
            weekday{dayPoint}.c_encoding()};
}

}  // namespace

Clock SystemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

ManualClock::ManualClock(TimePoint start) : m_seconds(UnixSeconds(start)) {}

TimePoint ManualClock::Now() const {
    return TimePoint(std::chrono::seconds(m_seconds.load()));
}

// The addition is atomic, so readers see the time before or after the move; a negative delta moves
// back.
void ManualClock::Advance(std::chrono::seconds delta) {
    m_seconds += delta.count();
}

// The returned function holds this, so the ManualClock must outlive it.
Clock ManualClock::AsClock() {
    return [this] { return Now(); };
}

std::string DayKey(TimePoint time) {
    const Civil c = ToCivil(time, kLocalOffset);
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", c.year, c.month, c.day);
    return text.data();
}

std::string LocalDateTimeText(TimePoint time) {
    const Civil c = ToCivil(time, kLocalOffset);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02u:%02u:%02u", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text.data();
}

// The names come from fixed tables because HTTP dates are English whatever the locale. Weekdays
// count from Sunday as 0, months from 1, hence the minus one.
std::string HttpDate(TimePoint time) {
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const Civil c = ToCivil(time, std::chrono::seconds(0));
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%s, %02u %s %04d %02u:%02u:%02u GMT", kDays[c.weekday],
                  c.day, kMonths[c.month - 1], c.year, c.hour, c.minute, c.second);
    return text.data();
}

std::int64_t UnixSeconds(TimePoint time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace sandbox
