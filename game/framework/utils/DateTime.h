#pragma once
// A local calendar date with a time of day, counted in 100-nanosecond ticks from
// 0001-01-01 00:00 (the minimum value). Conversions to and from the wall clock go through the C
// library's local time zone; the text forms are the game's "yyyy-MM-dd HH:mm:ss" and
// "yyyy-MM-dd", and HTTP "Date" headers are read per RFC 9110.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    // Ticks of 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    // Throws std::out_of_range outside 0..MaxTicks.
    explicit DateTime(std::int64_t ticks);
    // Throws std::out_of_range for a date or time that does not exist (2023-02-29, 24:00, ...).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    // The local wall clock now.
    static DateTime Now();
    // Seconds since 1970-01-01 00:00 UTC, as a local date.
    static DateTime FromUnixSeconds(std::int64_t utcSeconds, std::int64_t extraTicks = 0);

    std::int64_t Ticks() const { return m_ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_ticks / (3600 * TicksPerSecond) % 24); }
    int Minute() const { return static_cast<int>(m_ticks / (60 * TicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(m_ticks / TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(m_ticks / TicksPerMillisecond % 1000); }
    // Sunday 0, Monday 1, ... Saturday 6.
    int DayOfWeek() const { return static_cast<int>((m_ticks / TicksPerDay + 1) % 7); }
    // The same day at 00:00.
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TicksPerDay); }

    // Both round the amount to the nearest millisecond; a result outside the valid range throws
    // std::out_of_range.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;
    DateTime AddTicks(std::int64_t ticks) const;
    // (this - earlier) in seconds.
    double SecondsSince(DateTime earlier) const {
        return static_cast<double>(m_ticks - earlier.m_ticks) / TicksPerSecond;
    }
    // This local date as seconds since 1970-01-01 00:00 UTC.
    std::int64_t ToUnixSeconds() const;

    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    // "yyyy-MM-dd".
    std::string ToDateString() const;
    // A custom pattern: yyyy yy MM M dd d HH H hh h mm m ss s fff ff f tt, "\x" and quotes for
    // literals; any other character is copied.
    std::string ToString(std::string_view pattern) const;

    // "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss" (month, day and time
    // fields may have one digit, seconds and a fraction may be left out) or a date alone. A time
    // followed by a zone ("Z", "+08:00") is converted to local time.
    static std::optional<DateTime> TryParse(std::string_view text);
    // As TryParse; throws std::invalid_argument when the text is not a date.
    static DateTime Parse(std::string_view text);
    // An HTTP date (IMF-fixdate, RFC 850 or asctime form) in GMT, as a local date.
    static std::optional<DateTime> ParseHttpDate(std::string_view text);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    std::int64_t m_ticks = 0;
};
