/*
 * Converts between calendar dates and day numbers with integer arithmetic alone, so the functions
 * can run at compile time. Day numbers count from 1970-01-01, while ticks count from year 1;
 * kDaysTo0001 links the two.
 */
#pragma once
// Calendar arithmetic shared by DateTime's sources: proleptic Gregorian dates to day numbers and
// back (H. Hinnant's algorithms).

#include <cstdint>

#include "game/framework/utils/DateTime.h"

namespace datetime_detail {

inline constexpr std::int64_t kTicksPerMinute = 60 * DateTime::TicksPerSecond;
inline constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;

// Days since 1970-01-01.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years too. An era is 400 years, or 146,097 days.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // The fraction gives the days before each month counted from March: March 0, April 31, May 61.
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135,080, so 584,388 + 135,080 - 719,468 gives 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives a year of 0..399.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

// Day number of 0001-01-01 counted from 1970-01-01 (negative).
inline constexpr std::int64_t kDaysTo0001 = DaysFromCivil(1, 1, 1);

// The month must be 1..12. February has 29 days in 2000 but 28 in 1900.
constexpr int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

constexpr Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / DateTime::TicksPerDay + kDaysTo0001);
}

}  // namespace datetime_detail
