#pragma once
// The one reader of numbers in SVG text (path data, lists, lengths, colour arguments): it
// refuses nan, infinities and anything beyond kMaxNumber, so later arithmetic stays finite.

#include <cstddef>
#include <optional>
#include <string>

namespace pictool {

// Reads the number that starts at `at` and moves `at` past it; nullopt, with `at` unchanged,
// when no number starts there. Throws InputRefused for a number pictool does not accept.
std::optional<double> ReadNumber(const std::string& text, std::size_t& at);

// Whether a nan or an infinity is spelt at `at`, so that a list or path data reads it (and
// refuses it) instead of ending quietly there.
bool SpellsNonFinite(const std::string& text, std::size_t at);

}  // namespace pictool
