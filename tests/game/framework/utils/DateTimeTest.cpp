/*
 * Checks DateTime's calendar arithmetic, its range limits, and its reading and writing of text.
 * Values count ticks of 100 ns from the start of year 1 and carry no zone, so only conversions
 * involving GMT, an offset or Unix seconds depend on the local zone; the tests for these fix it at
 * UTC+8. Try-style parsing answers bad text with an empty optional, while Parse and the
 * constructors throw.
 */
#include "game/framework/utils/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "tests/game/framework/utils/FixedTimeZone.h"

TEST(DateTime, FieldsAndArithmetic) {
    DateTime d(2024, 2, 29, 23, 59, 58, 250);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 23);
    EXPECT_EQ(d.Minute(), 59);
    EXPECT_EQ(d.Second(), 58);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.DayOfWeek(), 4);  // Thursday
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(d.AddSeconds(2).ToString(), "2024-03-01 00:00:00");
    // The 365 days reach back from the leap day to 1 March, because 2023 has no 29 February.
    EXPECT_EQ(d.AddDays(-365).ToDateString(), "2023-03-01");
    EXPECT_DOUBLE_EQ(DateTime(2024, 3, 1).SecondsSince(d), 1.75);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), 1);  // Monday
    // A millisecond has 10,000 ticks, so 9,999 more after .999 give the very last tick; one
    // further would be out of range.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999), DateTime::MaxValue());
    // 719,162 days lie between year 1 and 1970, each of 864,000,000,000 ticks.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
}

TEST(DateTime, RefusesImpossibleValues) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddDays(1), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTime, TextForms) {
    DateTime d(2023, 4, 7, 9, 5, 3, 42);
    EXPECT_EQ(d.ToString(), "2023-04-07 09:05:03");
    EXPECT_EQ(d.ToDateString(), "2023-04-07");
    EXPECT_EQ(d.ToString("yyyyMMddHHmmss"), "20230407090503");
    // Single letters drop the leading zero, h counts in twelve hours, and quoted text is copied as
    // it stands instead of being read as a field.
    EXPECT_EQ(d.ToString("yy/M/d h:mm tt fff 'H'"), "23/4/7 9:05 AM 042 H");

    struct Case {
        const char* text;
        DateTime expected;
    };
    // Either separator, a T, a fraction, outer blanks and missing seconds are all accepted; .5
    // means 500 ms, not 5.
    for (const Case& c : {Case{"2023-04-07 09:05:03", DateTime(2023, 4, 7, 9, 5, 3)},
                          Case{"2023/4/7 9:05:03", DateTime(2023, 4, 7, 9, 5, 3)},
                          Case{"2023-04-07T09:05:03.5", DateTime(2023, 4, 7, 9, 5, 3, 500)},
                          Case{" 2023-04-07 ", DateTime(2023, 4, 7)},
                          Case{"2023-04-07 09:05", DateTime(2023, 4, 7, 9, 5)}}) {
        auto parsed = DateTime::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
    // Near misses: the two separators may not be mixed, a dot needs digits after it, and nothing
    // may follow a complete date.
    for (const char* bad : {"", "2023", "2023-02-30", "2023-04-07 25:00:00", "2023-04-07x",
                            "07/04/2023", "2023-04/07", "2023-04-07 09:05:03.", "abc"}) {
        EXPECT_FALSE(DateTime::TryParse(bad).has_value()) << bad;
    }
    EXPECT_THROW(DateTime::Parse("soon"), std::invalid_argument);
}

TEST(DateTime, HttpDatesAreGmtShownAsLocalTime) {
    FixedTimeZone zone;  // UTC+8 without daylight saving
    // 08:49:37 GMT plus eight hours. The texts below are the three date forms HTTP allows, so all
    // must give this one value; the two-digit year 94 is read as 1994.
    const DateTime expected(1994, 11, 6, 16, 49, 37);
    for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994", " Sun Nov 06 08:49:37 1994 "}) {
        auto parsed = DateTime::ParseHttpDate(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
    // Second 60, a leap second, is taken as 59; adding eight hours then carries into the next day,
    // month and year.
    EXPECT_EQ(DateTime::ParseHttpDate("Wed, 31 Dec 2025 23:59:60 GMT"),
              DateTime(2026, 1, 1, 7, 59, 59));
    for (const char* bad : {"", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 PST",
                            "Sun, 6 Nov 1994 08:49:37 GMT", "Sun, 31 Feb 1994 08:49:37 GMT",
                            "Xyz, 06 Nov 1994 08:49:37 GMT", "Sun Nov 06 1994",
                            "Sun, 06 Nov 1994 08:49 GMT", "Sunday, 06-Nov-1994 08:49:37 GMT"}) {
        EXPECT_FALSE(DateTime::ParseHttpDate(bad).has_value()) << bad;
    }
}

TEST(DateTime, ConversionsFollowTheLocalZone) {
    FixedTimeZone zone;
    EXPECT_EQ(DateTime::TryParse("2023-04-07T01:00:00Z"), DateTime(2023, 4, 7, 9));
    // An offset of -02:30 puts this at 03:30 UTC, which is 11:30 local time.
    EXPECT_EQ(DateTime::TryParse("2023-04-07T01:00:00.25-02:30"),
              DateTime(2023, 4, 7, 11, 30, 0, 250));
    EXPECT_EQ(DateTime::TryParse("2023-04-07 09:00:00+0800"), DateTime(2023, 4, 7, 9));
    // An offset is accepted only after a time of day, and it needs more than a single hour digit.
    EXPECT_FALSE(DateTime::TryParse("2023-04-07Z").has_value());
    EXPECT_FALSE(DateTime::TryParse("2023-04-07T01:00:00+8").has_value());
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime(1970, 1, 1, 8));
    EXPECT_EQ(DateTime(1970, 1, 1, 8).ToUnixSeconds(), 0);
    DateTime now = DateTime::Now();
    // The two clocks are read one after the other and in whole seconds, so a small difference is
    // allowed.
    EXPECT_LE(std::abs(now.ToUnixSeconds() - static_cast<long long>(std::time(nullptr))), 2);
}
