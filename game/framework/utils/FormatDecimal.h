#pragma once
// Decimal digits behind the number formatter: a value as significant digits and a point
// position, rounding half away from zero, and the custom digit patterns ("0.00", "#,##0").

#include <cstdint>
#include <string>
#include <string_view>

namespace format_detail {

// value = 0.digits x 10^pointPos, no trailing zeros; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;
};

// The value rounded to `significant` digits.
Decimal FromDouble(double value, int significant);
// The shortest digits that read back as the same value.
Decimal FromShortest(double value);
Decimal FromShortest(float value);
Decimal FromInteger(std::uint64_t magnitude, bool negative);

// Keeps `decimals` digits after the point, rounding half away from zero.
void RoundTo(Decimal& d, int decimals);
// The digits before the point ("" for zero) and exactly `decimals` digits after it.
std::string IntegerDigits(const Decimal& d);
std::string FractionDigits(const Decimal& d, int decimals);
// "1234567" -> "1,234,567".
std::string Group(const std::string& digits);
// Fixed decimals, optionally grouped; a result that rounds to zero has no minus sign.
std::string Fixed(Decimal d, int decimals, bool grouped);
// The shorter of fixed and exponent notation ("1E+15") for `precision` significant digits.
std::string General(Decimal d, int precision);

struct Pattern {
    std::string prefix;
    std::string suffix;
    int intZeros = 0;
    int fracZeros = 0;
    int fracTotal = 0;
    bool grouped = false;
    bool percent = false;
};

// Throws FormatError for a pattern it cannot use.
Pattern ParsePattern(std::string_view text);
std::string ApplyPattern(Decimal d, const Pattern& p);

}  // namespace format_detail
