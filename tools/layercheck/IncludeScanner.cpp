/*
 * Finds the include directives of a source text without running a preprocessor. Each line loses
 * its comments, is split into directive name and remainder, and counts as an include only while no
 * #if 0 region is open. Whether a block comment is open and how deep the disabled conditionals
 * nest are carried from line to line. Conditions other than a literal 0 are not evaluated, so both
 * branches of an ordinary #if are reported.
 */
#include "tools/layercheck/IncludeScanner.h"

#include <algorithm>
#include <cctype>

namespace layercheck {

namespace {

// line with its comments blanked; inBlock carries an open /* */ from line to line.
std::string StripComments(std::string_view line, bool& inBlock) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inBlock) {
            if (line.substr(i, 2) == "*/") {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (line.substr(i, 2) == "/*") {
            inBlock = true;
            ++i;
            // The comment becomes one space, as in the language itself, so the words on either
            // side of it do not run together.
            out += ' ';
            continue;
        }
        if (line.substr(i, 2) == "//") {
            break;
        }
        out += line[i];
    }
    return out;
}

std::string_view SkipSpace(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

// The directive of a preprocessor line ("include", "if", ...) and what follows it.
bool Directive(std::string_view line, std::string_view& name, std::string_view& rest) {
    line = SkipSpace(line);
    if (line.empty() || line[0] != '#') {
        return false;
    }
    line = SkipSpace(line.substr(1));
    std::size_t end = 0;
    // The cast is needed because std::isalpha is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    while (end < line.size() && (std::isalpha(static_cast<unsigned char>(line[end])) != 0)) {
        ++end;
    }
    name = line.substr(0, end);
    rest = SkipSpace(line.substr(end));
    return true;
}

}  // namespace

std::vector<Include> ScanIncludes(std::string_view text) {
    std::vector<Include> includes;
    bool inBlock = false;
    int disabledDepth = 0;  // > 0 inside #if 0, counting the #if's nested in it
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // On a last line without a newline find gives npos; the clamp to the text size still
        // yields that line, and start then passes the end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string code = StripComments(text.substr(start, end - start), inBlock);
        start = end + 1;
        ++lineNumber;
        std::string_view name, rest;
        if (!Directive(code, name, rest)) {
            continue;
        }
        if (disabledDepth > 0) {
            // The prefix test takes in #ifdef and #ifndef too, as each of them needs its own
            // #endif.
            if (name.starts_with("if")) {
                ++disabledDepth;
            } else if (name == "endif" ||
                       (disabledDepth == 1 && (name == "else" || name == "elif"))) {
                // An #else or #elif at depth 1 belongs to the #if 0 itself and makes the following
                // lines count again. Deeper down it belongs to a nested conditional and changes
                // nothing.
                --disabledDepth;
            }
            continue;
        }
        // The space after the 0 keeps "#if 0x10" from matching, while "#if 0 // old" still does
        // once its comment is gone.
        if (name == "if" && (rest == "0" || rest.starts_with("0 "))) {
            disabledDepth = 1;
            continue;
        }
        if (name != "include" || rest.empty()) {
            continue;
        }
        const char close = rest[0] == '<' ? '>' : rest[0] == '"' ? '"' : '\0';
        const std::size_t closing = close ? rest.find(close, 1) : std::string_view::npos;
        if (closing == std::string_view::npos) {
            continue;  // a macro include; nothing to check
        }
        includes.push_back({lineNumber, std::string(rest.substr(1, closing - 1)), close == '>'});
    }
    return includes;
}

}  // namespace layercheck
