/*
 * Turns the text at a cursor into a double with strtod and adds the refusals strtod lacks: words
 * for non-finite values are caught before the call, overflow and oversized values after it.
 */
#include "tools/pictool/SvgNumber.h"

#include <strings.h>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "tools/pictool/SvgLimits.h"

namespace pictool {

bool SpellsNonFinite(const std::string& text, std::size_t at) {
    // One sign may precede the word, so "-inf" counts as well as "inf".
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    if (at + 3 > text.size())
        return false;
    const char* word = text.c_str() + at;
    return strncasecmp(word, "nan", 3) == 0 || strncasecmp(word, "inf", 3) == 0;
}

std::optional<double> ReadNumber(const std::string& text, std::size_t& at) {
    // strtod would skip leading space; callers skip their own separators.
    if (at >= text.size() || std::isspace(static_cast<unsigned char>(text[at])))
        return std::nullopt;
    const char* begin = text.c_str() + at;
    // strtod reads "nan" and "inf" as numbers; SVG has no such numbers.
    if (SpellsNonFinite(text, at)) {
        // Starting one past `at` steps over a sign, so "-inf" is quoted whole in the message.
        std::size_t end = at + 1;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
            ++end;
        throw InputRefused("'" + text.substr(at, end - at) + "' is not a finite number");
    }
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    const std::string written(begin, static_cast<std::size_t>(end - begin));
    // An overflow such as 1e999 comes back from strtod as infinity.
    if (!std::isfinite(v))
        throw InputRefused("'" + written + "' is not a finite number");
    if (std::fabs(v) > kMaxNumber) {
        throw InputRefused("'" + written + "' is beyond ±" + BoundText(kMaxNumber) +
                           ", the largest number pictool accepts");
    }
    // The cursor moves only on success; the nullopt returns and the throws leave it in place.
    at += written.size();
    return v;
}

}  // namespace pictool
