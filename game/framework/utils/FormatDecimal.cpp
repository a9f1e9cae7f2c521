/*
 * Converts numbers to decimal digits, rounds them in that form and lays them out as fixed,
 * exponent or custom-pattern text. The From functions build a Decimal, RoundTo shortens it, and
 * the layout functions read its digits on both sides of the point. They rely on zero having an
 * empty digit string, which also decides whether a minus sign is shown. A custom pattern is first
 * parsed into counts and flags, and can then be applied to a value.
 */
#include "game/framework/utils/FormatDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/framework/utils/Format.h"

namespace format_detail {

namespace {

void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// Reads the scientific form that to_chars writes, such as "1.25e+01": the digits become 125 and
// the exponent 1 becomes pointPos 2, because a Decimal has its point before the first digit.
template <typename F>
Decimal Shortest(F value) {
    Decimal d;
    d.negative = std::signbit(value);
    F magnitude = std::fabs(value);
    if (magnitude == 0) {
        return d;
    }
    char buffer[64];
    auto end =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    auto e = text.find('e');
    d.digits.push_back(text[0]);
    // A single-digit result such as "5e+00" has no point; without this check, e - 2 would wrap
    // around and exponent characters would be copied as digits.
    if (e > 2) {
        d.digits.append(text.substr(2, e - 2));
    }
    // Copied into a string because to_chars writes no terminating NUL, which atoi needs.
    d.pointPos = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    StripTrailingZeros(d);
    return d;
}

}  // namespace

Decimal FromDouble(double value, int significant) {
    Decimal d;
    d.negative = std::signbit(value);
    double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        return d;
    }
    char buffer[64];
    // One digit stands before the point in this notation, hence one less after it.
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
    std::string_view text(buffer);
    auto e = text.find('e');
    d.digits.push_back(text[0]);
    if (e > 2) {
        d.digits.append(text.substr(2, e - 2));
    }
    d.pointPos = std::atoi(buffer + e + 1) + 1;
    StripTrailingZeros(d);
    return d;
}

Decimal FromShortest(double value) {
    return Shortest(value);
}
Decimal FromShortest(float value) {
    return Shortest(value);
}

Decimal FromInteger(std::uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    if (magnitude == 0) {
        return d;
    }
    d.digits = std::to_string(magnitude);
    // The point position is taken before the zeros are stripped, so 1200 becomes digits "12" with
    // pointPos 4 and keeps its size.
    d.pointPos = static_cast<int>(d.digits.size());
    StripTrailingZeros(d);
    return d;
}

// Only the first dropped digit decides, which is enough for half away from zero on a magnitude.
// 1.005 to 2 decimals has digits 1005 and keep 3; the "5" rounds 100 up to 101, giving 1.01.
void RoundTo(Decimal& d, int decimals) {
    int keep = d.pointPos + decimals;
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    // The first dropped place is an implied zero left of the stored digits, so the value rounds to
    // zero. With keep equal to 0, the first digit still decides: 0.5 to no decimals becomes 1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // Every kept digit was a 9, or none was kept, so the carry adds a new leading digit. 9.995
        // to 2 decimals turns 999 into 1000 and moves pointPos from 1 to 2, which reads as 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

std::string IntegerDigits(const Decimal& d) {
    if (d.digits.empty() || d.pointPos <= 0) {
        return "";
    }
    auto count = static_cast<std::size_t>(d.pointPos);
    std::string out = d.digits.substr(0, std::min(count, d.digits.size()));
    // Puts back the zeros that stripping removed: digits "5" with pointPos 3 give "500".
    if (count > d.digits.size()) {
        out.append(count - d.digits.size(), '0');
    }
    return out;
}

std::string FractionDigits(const Decimal& d, int decimals) {
    std::string out;
    for (int k = 0; k < decimals; ++k) {
        int index = d.pointPos + k;
        // Positions outside the stored digits read as zero. For 0.05, digits "5" with pointPos -1,
        // the indexes -1 and 0 give "05".
        bool inside = index >= 0 && index < static_cast<int>(d.digits.size());
        out.push_back(inside ? d.digits[static_cast<std::size_t>(index)] : '0');
    }
    return out;
}

std::string Group(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come, so groups line up from the right: in "1234567" the
        // first comma falls where six remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[i]);
    }
    return out;
}

std::string Fixed(Decimal d, int decimals, bool grouped) {
    RoundTo(d, decimals);
    std::string whole = IntegerDigits(d);
    if (whole.empty()) {
        whole.push_back('0');
    }
    // Tested after rounding, so -0.004 with 2 decimals prints "0.00".
    std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
    out += grouped ? Group(whole) : whole;
    if (decimals > 0) {
        out += '.';
        out += FractionDigits(d, decimals);
    }
    return out;
}

std::string General(Decimal d, int precision) {
    if (d.digits.empty()) {
        return "0";
    }
    int exponent = d.pointPos - 1;
    std::string out = d.negative ? "-" : "";
    // Exponent form starts where the integer part would need more digits than the precision, or
    // below 0.0001: 0.0001 stays fixed, while 0.00001 prints "1E-05".
    if (exponent >= precision || exponent <= -5) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out += d.digits.substr(1);
        }
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        return out + buffer;
    }
    std::string whole = IntegerDigits(d);
    out += whole.empty() ? "0" : whole;
    int decimals = static_cast<int>(d.digits.size()) - d.pointPos;
    if (decimals > 0) {
        out += '.';
        out += FractionDigits(d, decimals);
    }
    return out;
}

// Moves one way through prefix, digits and suffix. A literal met among the digits closes the
// number, so a digit symbol after it is an error.
Pattern ParsePattern(std::string_view text) {
    enum class Where { Before, Digits, After } where = Where::Before;
    Pattern p;
    bool point = false;
    bool anyDigit = false;
    auto literal = [&](char c) {
        if (where == Where::Digits) {
            where = Where::After;
        }
        (where == Where::Before ? p.prefix : p.suffix).push_back(c);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '0' || c == '#' || c == '.') {
            if (where == Where::After) {
                throw FormatError("Digits after text in pattern \"" + std::string(text) + "\"");
            }
            where = Where::Digits;
            if (c == '.') {
                if (point) {
                    throw FormatError("Two decimal points in pattern \"" + std::string(text) +
                                      "\"");
                }
                point = true;
                continue;
            }
            anyDigit = true;
            if (!point) {
                p.intZeros += c == '0' ? 1 : 0;
            } else {
                ++p.fracTotal;
                if (c == '0') {
                    // Everything up to the last "0" is mandatory: "0.0#" requires one decimal of
                    // two, while "0.#0" requires both.
                    p.fracZeros = p.fracTotal;
                }
            }
        } else if (c == ',' && where == Where::Digits && !point) {
            p.grouped = true;
        } else if (c == '\\') {
            if (i + 1 >= text.size()) {
                throw FormatError("Pattern ends in an escape: \"" + std::string(text) + "\"");
            }
            literal(text[++i]);
        } else if (c == '\'' || c == '"') {
            auto close = text.find(c, i + 1);
            if (close == std::string_view::npos) {
                throw FormatError("Unclosed quote in pattern \"" + std::string(text) + "\"");
            }
            for (std::size_t k = i + 1; k < close; ++k) {
                literal(text[k]);
            }
            i = close;
        } else if (c == ';') {
            throw FormatError("Pattern sections are not supported: \"" + std::string(text) + "\"");
        } else {
            // Only a bare "%" sets the flag; an escaped or quoted one is copied without scaling. A
            // second "%" does not scale again.
            p.percent = p.percent || c == '%';
            literal(c);
        }
    }
    if (!anyDigit) {
        throw FormatError("Pattern without digits: \"" + std::string(text) + "\"");
    }
    return p;
}

std::string ApplyPattern(Decimal d, const Pattern& p) {
    // Scaling must precede rounding, or decimals would be lost: 0.1234 with "0.0%" becomes 12.34
    // and then "12.3%".
    if (p.percent && !d.digits.empty()) {
        d.pointPos += 2;
    }
    RoundTo(d, p.fracTotal);
    std::string whole = IntegerDigits(d);
    // Without a "0" before the point the integer part may stay empty, so 0.5 with "#.##" prints
    // ".5" and zero prints an empty string.
    if (static_cast<int>(whole.size()) < p.intZeros) {
        whole.insert(0, static_cast<std::size_t>(p.intZeros) - whole.size(), '0');
    }
    std::string fraction = FractionDigits(d, p.fracTotal);
    // Drops only zeros in optional places: 1.5 with "0.0##" reduces "500" to "5".
    while (static_cast<int>(fraction.size()) > p.fracZeros && fraction.back() == '0') {
        fraction.pop_back();
    }
    // The sign goes before the prefix. Grouping runs on the zero-padded digits, so 12 with "0,000"
    // gives "0,012".
    std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
    out += p.prefix;
    out += p.grouped ? Group(whole) : whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out + p.suffix;
}

}  // namespace format_detail
