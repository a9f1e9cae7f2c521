/*
 * Expands composite format strings and turns single values and durations into text. A format
 * string is scanned once: each item is split into index, width and spec, the chosen argument is
 * formatted, and the result is padded. Decimal output goes through a Decimal, a digit string with
 * a point position, so rounding and layout work on decimal digits instead of binary floating
 * point. Hexadecimal and durations skip that step and work on 64-bit integers. No state is kept
 * between calls.
 */
#include "game/framework/utils/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/framework/utils/FormatDecimal.h"

// The digit helpers are this file's vocabulary.
using namespace format_detail;

namespace {

Decimal FromArg(const FormatArg& arg) {
    switch (arg.kind) {
        case FormatArg::Kind::Signed:
            // Negating after the cast to unsigned keeps the most negative int64 well defined;
            // -arg.i would overflow for it.
            return FromInteger(arg.i < 0 ? 0 - static_cast<std::uint64_t>(arg.i)
                                         : static_cast<std::uint64_t>(arg.i),
                               arg.i < 0);
        case FormatArg::Kind::Unsigned:
            return FromInteger(arg.u, false);
        case FormatArg::Kind::Float:
            // Seven digits hide the noise a float gains when widened to double: 0.1f is stored as
            // 0.100000001..., but yields the single digit 1.
            return FromDouble(arg.d, 7);
        default:
            return FromDouble(arg.d, 15);
    }
}

std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

bool IsInteger(const FormatArg& arg) {
    return arg.kind == FormatArg::Kind::Signed || arg.kind == FormatArg::Kind::Unsigned;
}

// Digits of a precision suffix ("N2" -> 2); `fallback` when there is none.
int Precision(std::string_view spec, int fallback) {
    if (spec.size() == 1) {
        return fallback;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), value);
    // Requiring the parse to reach the end makes "N2x" throw instead of passing as "N2".
    if (ec != std::errc() || end != spec.data() + spec.size() || value > 99) {
        throw FormatError("Bad format specifier \"" + std::string(spec) + "\"");
    }
    return value;
}

// A negative value prints as its 64-bit two's complement, so -1 gives sixteen f digits whatever
// integer type the caller passed. `width` is a minimum; longer results are not cut.
std::string Hex(const FormatArg& arg, int width, bool upper) {
    auto value = arg.kind == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(arg.i) : arg.u;
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
    std::string out(buffer, end);
    if (upper) {
        for (char& c : out) {
            if (c >= 'a' && c <= 'f') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    if (static_cast<int>(out.size()) < width) {
        out.insert(0, static_cast<std::size_t>(width) - out.size(), '0');
    }
    return out;
}

std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter
        // counts once and padding is measured in characters, not bytes.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

}  // namespace

// Handles the kinds in a fixed order: text and bool return before the spec is looked at, then NaN
// and infinities, which have no digits to lay out. Only finite numbers reach the choice between a
// standard spec and a custom pattern.
std::string FormatValue(const FormatArg& arg, std::string_view spec) {
    if (arg.kind == FormatArg::Kind::Text) {
        return std::string(arg.text);
    }
    if (arg.kind == FormatArg::Kind::Bool) {
        return arg.b ? "True" : "False";
    }
    bool isFloat = !IsInteger(arg);
    if (isFloat && !std::isfinite(arg.d)) {
        return NonFinite(arg.d);
    }
    // A standard spec is one letter with an optional precision ("N2"); anything else is a
    // custom digit pattern ("0.00").
    char letter = spec.empty() ? 'G' : spec[0];
    // A letter followed by a digit is taken as standard, so a custom pattern that starts with a
    // literal letter directly before its digits must quote or escape that letter. The cast keeps
    // negative char values out of isalpha and isdigit, where they are undefined.
    bool standard =
        spec.empty() || (std::isalpha(static_cast<unsigned char>(letter)) &&
                         (spec.size() == 1 || std::isdigit(static_cast<unsigned char>(spec[1]))));
    if (!standard) {
        return ApplyPattern(FromArg(arg), ParsePattern(spec));
    }
    switch (letter) {
        case 'G':
        case 'g': {
            int fallback = arg.kind == FormatArg::Kind::Float ? 7 : 15;
            int precision = Precision(spec.empty() ? "G" : spec, fallback);
            // "G0" means the same as plain "G".
            if (precision == 0) {
                precision = fallback;
            }
            if (!isFloat) {
                return Fixed(FromArg(arg), 0, false);
            }
            // Rounded straight to the requested digits, and the same precision then selects the
            // notation. 1234.5 with "G3" becomes digits 123 with exponent 3, which is not below 3,
            // so it prints "1.23E+03".
            Decimal d = FromDouble(arg.d, precision);
            return General(d, precision);
        }
        case 'R':
        case 'r':
            if (!isFloat) {
                return Fixed(FromArg(arg), 0, false);
            }
            // A float is narrowed back first, so the shortest digits are searched among floats:
            // 0.1f gives "0.1", not the longer digits of its double value. The 15 only selects the
            // notation; General does not cut digits.
            return General(arg.kind == FormatArg::Kind::Float
                               ? FromShortest(static_cast<float>(arg.d))
                               : FromShortest(arg.d),
                           15);
        case 'N':
        case 'n':
            return Fixed(FromArg(arg), Precision(spec, 2), true);
        case 'F':
        case 'f':
            return Fixed(FromArg(arg), Precision(spec, 2), false);
        case 'D':
        case 'd': {
            if (isFloat) {
                throw FormatError("Format \"" + std::string(spec) + "\" needs an integer");
            }
            // The sign is taken off before padding, so the zeros go between it and the digits and
            // the width counts digits only. Fixed returns at least "0", so digits[0] exists.
            std::string digits = Fixed(FromArg(arg), 0, false);
            bool negative = digits[0] == '-';
            if (negative) {
                digits.erase(0, 1);
            }
            auto width = static_cast<std::size_t>(Precision(spec, 0));
            if (digits.size() < width) {
                digits.insert(0, width - digits.size(), '0');
            }
            return negative ? "-" + digits : digits;
        }
        case 'X':
        case 'x':
            if (isFloat) {
                throw FormatError("Format \"" + std::string(spec) + "\" needs an integer");
            }
            return Hex(arg, Precision(spec, 0), letter == 'X');
        default:
            throw FormatError("Unknown format specifier \"" + std::string(spec) + "\"");
    }
}

namespace format_detail {

// A single left-to-right pass; `i` stands on the last consumed character at the end of each round,
// and the loop increment moves past it. Argument text is appended without being scanned again, so
// braces inside an argument are harmless.
std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    auto fail = [&](const char* why) -> FormatError {
        return FormatError(std::string(why) + " in format \"" + std::string(format) + "\"");
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            throw fail("Unmatched \"}\"");
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        // The first "}" ends the item, so a spec cannot contain one, not even quoted.
        auto close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            throw fail("Unclosed \"{\"");
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        i = close;
        std::string_view spec;
        // The colon is split off before the comma is searched, so the comma in "{0:#,##0}" stays
        // in the spec instead of being read as a width.
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int width = 0;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            std::string_view w = item.substr(comma + 1);
            while (!w.empty() && w.front() == ' ') {
                w.remove_prefix(1);
            }
            auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
            // The bound also limits how much padding one item can request.
            if (ec != std::errc() || end != w.data() + w.size() || width > 1000 || width < -1000) {
                throw fail("Bad alignment");
            }
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        std::size_t index = 0;
        // Parsing into an unsigned type refuses a minus sign, so the range check below needs only
        // an upper bound.
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) {
            throw fail("Bad argument index");
        }
        if (index >= args.size()) {
            throw fail("Argument index out of range");
        }
        std::string text = FormatValue(args[index], spec);
        auto length = CodePoints(text);
        auto pad = static_cast<std::size_t>(std::abs(width));
        if (length < pad) {
            // A positive width aligns right, a negative one left: "ab" becomes "  ab" for 4 and
            // "ab  " for -4.
            if (width > 0) {
                text.insert(0, pad - length, ' ');
            } else {
                text.append(pad - length, ' ');
            }
        }
        out += text;
    }
    return out;
}

}  // namespace format_detail

// Goes through 15 significant digits, like a double argument of Format, so both round the same
// way.
std::string FormatNumber(double value, std::string_view pattern) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    return ApplyPattern(FromDouble(value, 15), ParsePattern(pattern));
}

// Splits the duration into whole units and a seven-digit fraction, then walks the pattern run by
// run. Equal adjacent letters form one field whose length is its minimum width.
std::string FormatDuration(double seconds, std::string_view pattern) {
    // The limit keeps the tick count within int64: 9.2e11 seconds are 9.2e18 ticks, just under the
    // maximum of about 9.22e18.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.2e11) {
        throw FormatError("Duration out of range");
    }
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // Rounding to milliseconds comes before the split, so a carry reaches the larger units:
    // 59.9996 becomes 60.000 and shows as one minute and zero seconds, not as 60 seconds.
    std::int64_t ticks = std::llround(std::fabs(seconds) * 1000.0) * 10'000;
    std::int64_t totalSeconds = ticks / kTicksPerSecond;
    // Days are not wrapped, while the other parts are remainders of the next larger unit. 90061
    // seconds give 1, 25 % 24 = 1, 1501 % 60 = 1 and 1.
    const std::int64_t parts[] = {totalSeconds / 86400, totalSeconds / 3600 % 24,
                                  totalSeconds / 60 % 60, totalSeconds % 60};
    char fraction[24];
    std::snprintf(fraction, sizeof fraction, "%07lld",
                  static_cast<long long>(ticks % kTicksPerSecond));

    std::string out;
    auto fail = [&](const char* why) {
        return FormatError(std::string(why) + " in duration pattern \"" + std::string(pattern) +
                           "\"");
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        int part = c == 'd' ? 0 : c == 'h' ? 1 : c == 'm' ? 2 : c == 's' ? 3 : -1;
        if (part >= 0) {
            // Days accept up to eight letters, the other units two.
            if ((part > 0 && run > 2) || run > 8) {
                throw fail("Too many letters");
            }
            std::string digits = std::to_string(parts[part]);
            if (digits.size() < run) {
                digits.insert(0, run - digits.size(), '0');
            }
            out += digits;
            i += run;
        } else if (c == 'f' || c == 'F') {
            if (run > 7) {
                throw fail("Too many fraction digits");
            }
            // Takes the leading digits, so shorter fractions are truncated, not rounded: 1.999
            // with "ff" gives "99".
            std::string digits(fraction, run);
            // Upper-case "F" drops trailing zeros and may leave nothing: a fraction of .500 prints
            // "5" for "FFF", and .000 prints no digits.
            if (c == 'F') {
                while (!digits.empty() && digits.back() == '0') {
                    digits.pop_back();
                }
            }
            out += digits;
            i += run;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) {
                throw fail("Trailing escape");
            }
            out.push_back(pattern[i + 1]);
            i += 2;
        } else if (c == '\'' || c == '"') {
            // Quoted text is copied as it stands; a backslash inside the quotes has no special
            // meaning.
            auto close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) {
                throw fail("Unclosed quote");
            }
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            throw fail("Unescaped literal");
        }
    }
    return out;
}
