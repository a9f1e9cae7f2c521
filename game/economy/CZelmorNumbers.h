#pragma once
// The number reading and rounding of the reward rules: texts read as the rules read them, and
// "to integer" as half-to-even rounding that fails on overflow.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelmor_numbers {

// The text without surrounding blanks.
std::string_view Trim(std::string_view text);
// Split at commas; an empty text is one empty element.
std::vector<std::string> Split(const std::string& text);
// The whole text (blanks around it allowed, a leading '+' too) as a finite number, else none.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// ParseFloat or 0.
float FloatOrZero(std::string_view text);
// Nearest integer, halves to the even neighbour; std::overflow_error outside int's range.
int ToInteger(double value);

}  // namespace zelmor_numbers
