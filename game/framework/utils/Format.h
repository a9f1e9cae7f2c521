#pragma once
// Composite text formatting in the notation the game's texts use:
//   Format("ecpm：{0}； adType：{1}", ecpm, type)   positional arguments, any number, any order
//   "{0:N2}"  thousands separators and 2 decimals (1234.5 -> "1,234.50")
//   "{0:D4}"  integers zero-padded to 4 digits, "-" kept in front (-5 -> "-0005")
//   "{0:F1}"  fixed decimals without separators; "{0:X2}" upper-case hexadecimal
//   "{0:0.00}" custom digit patterns (see FormatNumber); "{0,6}" / "{0,-6}" pad to a width
//   "{{" and "}}" are literal braces.
// Arguments: integers, float, double, text, bool ("True"/"False"); a format spec on a text or a
// bool is ignored. Without a spec a double prints with 15 significant digits and a float with 7
// (1E+15 style beyond that), so 0.1 + 0.2 prints "0.3".
// Rounding to the requested decimals goes away from zero at the half, applied to those 15 (or 7)
// significant digits: 2.5 -> "3", 0.125 -> "0.13", 1.005 -> "1.01". A result that rounds to zero
// loses its minus sign. A malformed format or an argument index out of range throws FormatError.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of Format, kept by value (texts by view: they only live for the call).
struct FormatArg {
    enum class Kind { Signed, Unsigned, Double, Float, Text, Bool };
    Kind kind = Kind::Signed;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0.0;
    std::string_view text;
    bool b = false;
};

namespace format_detail {

template <typename T>
FormatArg MakeArg(const T& value) {
    FormatArg arg;
    if constexpr (std::is_same_v<T, bool>) {
        arg.kind = FormatArg::Kind::Bool;
        arg.b = value;
    } else if constexpr (std::is_same_v<T, char>) {
        arg.kind = FormatArg::Kind::Text;
        arg.text = std::string_view(&value, 1);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        arg.kind = FormatArg::Kind::Signed;
        arg.i = value;
    } else if constexpr (std::is_integral_v<T>) {
        arg.kind = FormatArg::Kind::Unsigned;
        arg.u = value;
    } else if constexpr (std::is_same_v<T, float>) {
        arg.kind = FormatArg::Kind::Float;
        arg.d = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.kind = FormatArg::Kind::Double;
        arg.d = static_cast<double>(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        arg.kind = FormatArg::Kind::Text;
        arg.text = std::string_view(value);
    } else {
        static_assert(sizeof(T) == 0, "Format takes numbers, bool and text");
    }
    return arg;
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args);

}  // namespace format_detail

template <typename... A>
std::string Format(std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{format_detail::MakeArg(args)...};
    return format_detail::FormatList(format, list);
}

// One argument with one spec, as "{0:spec}" would print it ("N2", "D4", "0.00", ...).
std::string FormatValue(const FormatArg& arg, std::string_view spec);

// A number through a custom digit pattern: "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal point, "," (between integer digits) thousands separators, "%"
// multiplies by 100; other characters before or after the digits are copied, "\x" or quotes
// copy them literally. FormatNumber(3.14159, "0.00") -> "3.14", FormatNumber(0.5, "0.0") -> "0.5".
std::string FormatNumber(double value, std::string_view pattern);

// A duration in seconds (rounded to the millisecond) through a time-span pattern: "d" days,
// "hh"/"h" hours of the day, "mm"/"m" minutes, "ss"/"s" seconds, "f".."fffffff" fractions;
// separators must be escaped ("hh\:mm\:ss") or quoted. The sign is not shown.
std::string FormatDuration(double seconds, std::string_view pattern);
