/*
 * Calculates with dates as tick counts and keeps the server clock in ToolsState as a pair: a
 * reference date and the engine time it belongs to. SetServerClock stores the pair, GetServerDate
 * moves it forward by the engine time passed since, and ObjToDateTime falls back on that date.
 */
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/Time.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"
#include "game/framework/utils/ToolsState.h"

DateTime Tools::GetServerDate() {
    auto& state = ToolsState::Current();
    double now = engine::Time::Current().time;
    // The local clock is stored only once, so later calls advance evenly from it until
    // SetServerClock replaces the pair.
    if (!state.serverTime) {
        state.serverTime = DateTime::Now();
        state.startTime = now;
    }
    return state.serverTime->AddSeconds(now - state.startTime);
}

void Tools::SetServerClock(DateTime serverTime, double engineSecondsAtThatMoment) {
    auto& state = ToolsState::Current();
    state.serverTime = serverTime;
    state.startTime = engineSecondsAtThatMoment;
}

DateTime Tools::ObjToDateTime(std::string_view obj) {
    if (auto parsed = DateTime::TryParse(obj)) {
        return *parsed;
    }
    if (auto http = DateTime::ParseHttpDate(obj)) {
        return *http;
    }
    return GetServerDate();
}

int Tools::ConvertDateTimeInt(DateTime date) {
    static const std::int64_t epoch = DateTime(1970, 1, 1).Ticks();
    double millis = static_cast<double>(date.Ticks() - epoch) / DateTime::TicksPerMillisecond;
    // Limits are checked before the cast, since converting an out-of-range double to int is
    // undefined. 2 January 1970 gives 86400000; 26 January would be 2160000000 and is held at
    // INT_MAX.
    if (std::isnan(millis) || millis < static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (millis > static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(millis);
}

std::int64_t Tools::GetSubSeconds(DateTime start, DateTime end) {
    return std::llabs(end.Ticks() - start.Ticks()) / DateTime::TicksPerSecond;
}

int Tools::GetSubDays(DateTime start, DateTime end) {
    // Counts full 24-hour spans, not midnights passed: 47 hours apart is 1 day.
    return static_cast<int>(std::llabs(end.Ticks() - start.Ticks()) / DateTime::TicksPerDay);
}

std::string Tools::getDateName(DateTime date) {
    return Format("{0:D4}-{1:D2}-{2:D2}", date.Year(), date.Month(), date.Day());
}

DateTime Tools::setDateString(std::string_view text) {
    return DateTime::Parse(text);
}

int Tools::GetDayOfWeek(DateTime date) {
    int day = date.DayOfWeek();
    // DayOfWeek counts Sunday as 0; the other days already have their number.
    return day == 0 ? 7 : day;
}

std::int64_t Tools::TimeCycle(DateTime date, int size) {
    if (size == 0) {
        return 0;
    }
    // With size 3600 the result grows by one each hour, so equal results mean the same hour.
    return date.Ticks() / DateTime::TicksPerSecond / size;
}
