/*
 * Reads the numbers of the reward rules from text and rounds amounts to int. Both parsers share
 * one template that trims blanks and requires everything left to be one finite number. Bad text
 * gives an empty optional, which FloatOrZero turns into 0, while ToInteger reports a value out of
 * range by throwing.
 */
#include "game/economy/CZelmorNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace zelmor_numbers {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
    text = Trim(text);
    // from_chars takes no leading plus, so it is removed here; "+-5" is refused because it would
    // otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The stop check refuses "12abc", and isfinite refuses "inf" and "nan", which from_chars
    // accepts.
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // Without a further comma the length is still larger than the rest, so substr takes the
        // text to its end; "1,,2" gives "1", "" and "2".
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text);
}

float FloatOrZero(std::string_view text) {
    return ParseFloat(text).value_or(0.0f);
}

// 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is odd, so it becomes -2.
int ToInteger(double value) {
    double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    // Written as a negated range so that NaN, which fails every comparison, throws too.
    if (!(whole >= static_cast<double>(INT_MIN) && whole <= static_cast<double>(INT_MAX))) {
        throw std::overflow_error("reward amount does not fit an integer");
    }
    return static_cast<int>(whole);
}

}  // namespace zelmor_numbers
