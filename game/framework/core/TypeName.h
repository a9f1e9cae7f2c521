#pragma once
// The bare name of a type ("TimeMgr", without namespaces), as the node of a service is named.

#include <string_view>

template <typename T>
constexpr std::string_view TypeNameOf() {
    // The compiler spells the type inside the function signature; cut it out.
#if defined(__clang__) || defined(__GNUC__)
    std::string_view sig = __PRETTY_FUNCTION__;
    std::size_t start = sig.find("T = ");
    if (start == std::string_view::npos) {
        return sig;
    }
    start += 4;
    std::size_t end = sig.find_first_of(";]", start);
    std::string_view full = sig.substr(start, end - start);
#else
    std::string_view full = __FUNCSIG__;
#endif
    // Drop namespace and enclosing-class qualifiers outside template arguments.
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            cut = i + 2;
            ++i;
        }
    }
    return full.substr(cut);
}
