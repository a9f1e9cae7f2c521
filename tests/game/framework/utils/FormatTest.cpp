/*
 * Checks the text produced by the formatting functions for composite strings, single numbers and
 * durations. Most cases go through Format, where a placeholder holds an argument index, an
 * optional width and an optional spec. The doubles are table driven, with each spec wrapped into a
 * placeholder at run time. Malformed formats must throw FormatError, so they cannot pass unnoticed
 * as odd output.
 */
#include "game/framework/utils/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

TEST(Format, PositionalArgumentsOfEveryKind) {
    EXPECT_EQ(Format("ecpm：{0}； adType：{1}", 12.5, "Lucky"), "ecpm：12.5； adType：Lucky");
    EXPECT_EQ(Format("{1}{0}{1}", 1, std::string("b")), "b1b");
    EXPECT_EQ(Format("{0} {1} {2} {3}", true, false, std::int64_t{-9000000000}, 7u),
              "True False -9000000000 7");
    // With no spec a float is rounded to 7 significant digits and a double to 15, which hides the
    // tail of 0.30000000000000004.
    EXPECT_EQ(Format("{0}|{1}", 0.1f, 0.1 + 0.2), "0.1|0.3");
    // Doubled braces are literal ones: "{{" gives "{", "{0}" gives 5, and "}}" gives "}".
    EXPECT_EQ(Format("{{{0}}} }}{{", 5), "{5} }{");
    // A positive width aligns right and a negative one aligns left.
    EXPECT_EQ(Format("[{0,4}][{0,-4}]", 12), "[  12][12  ]");
    EXPECT_EQ(Format("no arguments"), "no arguments");
    EXPECT_EQ(Format("{0:N2}", "text"), "text");  // specs do not apply to text
}

struct ValueCase {
    double value;
    const char* spec;
    const char* expected;
};

// GoogleTest finds this by argument lookup and uses it to show a failing parameter; otherwise it
// would dump the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.value << " as " << c.spec;
}

class FormatDoubles : public testing::TestWithParam<ValueCase> {};

TEST_P(FormatDoubles, Prints) {
    const auto& c = GetParam();
    EXPECT_EQ(Format(std::string("{0:") + c.spec + "}", c.value), c.expected)
        << c.value << " with " << c.spec;
}

// Halves round away from zero on the decimal digits, so 1.005 gives 1.01 although the stored
// double lies slightly below it. A negative value that rounds to zero loses its sign. "G" turns to
// an exponent at 1E+15 and at 1E-05, while 0.0001 stays plain.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatDoubles,
    testing::Values(ValueCase{1234.5, "N2", "1,234.50"},
                    ValueCase{-1234567.891, "N2", "-1,234,567.89"}, ValueCase{0.125, "N2", "0.13"},
                    ValueCase{-0.125, "N2", "-0.13"}, ValueCase{1.005, "N2", "1.01"},
                    ValueCase{2.5, "N0", "3"}, ValueCase{999.996, "N2", "1,000.00"},
                    ValueCase{-0.001, "N2", "0.00"}, ValueCase{12.0, "N", "12.00"},
                    ValueCase{3.14159, "F3", "3.142"}, ValueCase{1234.5, "F1", "1234.5"},
                    ValueCase{3.14159, "0.00", "3.14"}, ValueCase{0.05, "0.0", "0.1"},
                    ValueCase{7.0, "0.00", "7.00"}, ValueCase{0.5, "#.##", ".5"},
                    ValueCase{1234567.0, "#,##0", "1,234,567"}, ValueCase{0.256, "0%", "26%"},
                    ValueCase{1e15, "G", "1E+15"}, ValueCase{1.5e-6, "G", "1.5E-06"},
                    ValueCase{1e-5, "G", "1E-05"}, ValueCase{0.0001, "G", "0.0001"},
                    ValueCase{123456789012.0, "G", "123456789012"},
                    ValueCase{1.0 / 3.0, "G", "0.333333333333333"}));

TEST(Format, Integers) {
    EXPECT_EQ(Format("{0:D4}", 7), "0007");
    EXPECT_EQ(Format("{0:D4}", -7), "-0007");
    EXPECT_EQ(Format("{0:D2}", 12345), "12345");
    EXPECT_EQ(Format("{0:N2}", 1234567), "1,234,567.00");
    // The lowest 64-bit value has no positive counterpart, so code that negates before printing
    // digits would overflow here.
    EXPECT_EQ(Format("{0:N0}", std::int64_t{-9223372036854775807 - 1}),
              "-9,223,372,036,854,775,808");
    EXPECT_EQ(Format("{0:X2}{1:x}", 10, 255), "0Aff");
    EXPECT_EQ(Format("{0:00}", 5), "05");
}

TEST(Format, FloatsUseSevenDigits) {
    EXPECT_EQ(Format("{0}", 12345678.0f), "1.234568E+07");
    EXPECT_EQ(Format("{0:N2}", 1.005f), "1.01");
    EXPECT_EQ(Format("{0}", 1.0f / 0.0f), "Infinity");
    EXPECT_EQ(Format("{0:R}|{1:R}", 0.1f, 0.1 + 0.2), "0.1|0.30000000000000004");
}

TEST(Format, PlainPatterns) {
    EXPECT_EQ(FormatNumber(2.345, "0.00"), "2.35");
    EXPECT_EQ(FormatNumber(-2.345, "0.0"), "-2.3");
    EXPECT_EQ(FormatNumber(0.0, "0.00"), "0.00");
    EXPECT_EQ(FormatNumber(12.0, "'¥'0.00元"), "¥12.00元");
}

TEST(Format, Durations) {
    // 3725 seconds are 1 h, 2 min and 5 s. The separators must be escaped or quoted; the bare
    // "hh:mm:ss" is refused in BadFormatsThrow.
    EXPECT_EQ(FormatDuration(3725, "hh\\:mm\\:ss"), "01:02:05");
    EXPECT_EQ(FormatDuration(59.9999, "hh\\:mm\\:ss"), "00:01:00");  // rounded to the millisecond
    EXPECT_EQ(FormatDuration(59.4, "mm\\:ss"), "00:59");
    EXPECT_EQ(FormatDuration(90061.25, "d\\.hh\\:mm\\:ss\\.ff"), "1.01:01:01.25");
    // The sign is dropped: -65 seconds print as 1 min 5 s.
    EXPECT_EQ(FormatDuration(-65, "m':'ss"), "1:05");
}

TEST(Format, BadFormatsThrow) {
    // "{1}" fails because only one argument is passed, and "{0:D2}" because 1.5 is not an integer.
    for (const char* bad :
         {"{0", "{0}}", "}", "{x}", "{1}", "{}", "{0:Q}", "{0:N2x}", "{0,z}", "{0:D2}"}) {
        EXPECT_THROW(Format(bad, 1.5), FormatError) << bad;
    }
    EXPECT_THROW(FormatNumber(1, "abc"), FormatError);
    EXPECT_THROW(FormatNumber(1, "0.0.0"), FormatError);
    EXPECT_THROW(FormatDuration(1, "hh:mm:ss"), FormatError);
    EXPECT_THROW(FormatDuration(1, "hhh"), FormatError);
}
