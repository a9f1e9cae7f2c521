#pragma once
// How deep a JSON text nests, counted before it is parsed: the parsers and the code that walks
// parsed documents recurse, so a hostile text nested thousands deep must be refused as text.

#include <string_view>

namespace platform {

// Outside input never legitimately nests deeper than this.
inline constexpr int kMaxJsonNesting = 64;

// True when no array or object in `text` lies more than `limit` levels deep (brackets inside
// strings do not count). The text need not be valid JSON: the parser judges that afterwards.
inline bool JsonNestingWithin(std::string_view text, int limit = kMaxJsonNesting) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace platform
