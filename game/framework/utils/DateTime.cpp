/*
 * Builds dates from ticks, calendar fields or the system clock, and does checked arithmetic on
 * them. Everything rests on one tick count that the constructors keep within 0..MaxTicks; the
 * calendar fields are worked out from it on request. Clock time passes through FromUnixSeconds,
 * which applies the local time zone, and ToUnixSeconds goes the other way.
 */
#include "game/framework/utils/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "game/framework/utils/DateTimeCivil.h"

using namespace datetime_detail;

DateTime::DateTime(std::int64_t ticks) : m_ticks(ticks) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw std::out_of_range("DateTime ticks out of range: " + std::to_string(ticks));
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   int millisecond) {
    // The month is tested before DaysInMonth is called, because that function uses it as a table
    // index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "Not a valid date: %d-%d-%d %d:%d:%d.%d", year, month,
                      day, hour, minute, second, millisecond);
        throw std::out_of_range(buffer);
    }
    // kDaysTo0001 is negative, so subtracting it moves the count from 1970 to year 1: 0001-01-01
    // becomes day 0.
    std::int64_t days = DaysFromCivil(year, month, day) - kDaysTo0001;
    m_ticks = days * TicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
              second * TicksPerSecond + millisecond * TicksPerMillisecond;
}

DateTime DateTime::Now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            since)
            .count();
    std::int64_t seconds = ticks / TicksPerSecond;
    std::int64_t rest = ticks % TicksPerSecond;
    // Division truncates toward zero, so a time before 1970 leaves a negative rest. One tick
    // before the epoch gives 0 and -1, corrected here to second -1 and 9,999,999 ticks.
    if (rest < 0) {
        rest += TicksPerSecond;
        --seconds;
    }
    return FromUnixSeconds(seconds, rest);
}

DateTime DateTime::FromUnixSeconds(std::int64_t utcSeconds, std::int64_t extraTicks) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        throw std::out_of_range("Time out of range: " + std::to_string(utcSeconds));
    }
    int year = local.tm_year + 1900;
    if (year < 1 || year > 9999) {
        throw std::out_of_range("Time out of range: " + std::to_string(utcSeconds));
    }
    // The C library counts months from 0 and may report second 60, which the constructor would
    // reject.
    return DateTime(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec == 60 ? 59 : local.tm_sec)
        .AddTicks(extraTicks);
}

int DateTime::Year() const {
    return CivilOf(m_ticks).year;
}
int DateTime::Month() const {
    return CivilOf(m_ticks).month;
}
int DateTime::Day() const {
    return CivilOf(m_ticks).day;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares with the room left on either side instead of adding first, so the sum cannot
    // overflow.
    if ((ticks > 0 && ticks > MaxTicks - m_ticks) || (ticks < 0 && ticks < -m_ticks)) {
        throw std::out_of_range("DateTime arithmetic out of range");
    }
    return DateTime(m_ticks + ticks);
}

DateTime DateTime::AddSeconds(double seconds) const {
    double millis = seconds * 1000.0;
    // Has to come before the cast below, since converting a NaN or too large a double to an
    // integer is undefined.
    if (!std::isfinite(millis) ||
        std::fabs(millis) > static_cast<double>(MaxTicks / TicksPerMillisecond)) {
        throw std::out_of_range("DateTime arithmetic out of range");
    }
    // Adding half before truncating rounds halves away from zero: 1.5 ms becomes 2 and -1.5 ms
    // becomes -2.
    return AddTicks(static_cast<std::int64_t>(millis + (millis >= 0 ? 0.5 : -0.5)) *
                    TicksPerMillisecond);
}

DateTime DateTime::AddDays(double days) const {
    // The whole range spans about 3.65 million days, so this coarse limit refuses no usable
    // amount; AddTicks makes the exact check.
    if (!std::isfinite(days) || std::fabs(days) > 4e6) {
        throw std::out_of_range("DateTime arithmetic out of range");
    }
    return AddSeconds(days * 86400.0);
}

std::int64_t DateTime::ToUnixSeconds() const {
    std::tm local{};
    local.tm_year = Year() - 1900;
    local.tm_mon = Month() - 1;
    local.tm_mday = Day();
    local.tm_hour = Hour();
    local.tm_min = Minute();
    local.tm_sec = Second();
    // A negative value lets mktime decide whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

std::string DateTime::ToString() const {
    return ToString("yyyy-MM-dd HH:mm:ss");
}
std::string DateTime::ToDateString() const {
    return ToString("yyyy-MM-dd");
}
