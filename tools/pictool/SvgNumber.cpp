#include "tools/pictool/SvgNumber.h"

#include <strings.h>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "tools/pictool/SvgLimits.h"

namespace pictool {

std::optional<double> ReadNumber(const std::string& text, std::size_t& at) {
    // strtod would skip leading space; callers skip their own separators.
    if (at >= text.size() || std::isspace(static_cast<unsigned char>(text[at])))
        return std::nullopt;
    const char* begin = text.c_str() + at;
    // strtod reads "nan" and "inf" as numbers; SVG has no such numbers.
    const char* word = begin + (*begin == '+' || *begin == '-' ? 1 : 0);
    if (strncasecmp(word, "nan", 3) == 0 || strncasecmp(word, "inf", 3) == 0) {
        std::size_t end = static_cast<std::size_t>(word - text.c_str());
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
            ++end;
        throw InputRefused("'" + text.substr(at, end - at) + "' is not a finite number");
    }
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    const std::string written(begin, static_cast<std::size_t>(end - begin));
    if (!std::isfinite(v))
        throw InputRefused("'" + written + "' is not a finite number");
    if (std::fabs(v) > kMaxNumber) {
        throw InputRefused("'" + written + "' is beyond ±" + BoundText(kMaxNumber) +
                           ", the largest number pictool accepts");
    }
    at += written.size();
    return v;
}

}  // namespace pictool
