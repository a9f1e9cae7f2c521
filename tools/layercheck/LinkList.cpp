/*
 * Cuts CMake lists at their top level and unwraps generator expressions into plain link items.
 * Both public functions rest on SplitTopLevel. ExpandItem calls itself on the contents of an
 * expression, so nesting is peeled off one layer at a time, and a link-only mark passes down to
 * everything inside.
 */
#include "tools/layercheck/LinkList.h"

namespace layercheck {

namespace {

// Splits s at separator where no $<...> is open.
std::vector<std::string_view> SplitTopLevel(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            ++depth;
            // Steps over the '<'. In "$<A:x;y>;z" the first ';' is at depth 1 and stays, the
            // second is at depth 0 and splits.
            ++i;
        } else if (s[i] == '>' && depth > 0) {
            --depth;
        } else if (s[i] == separator && depth == 0) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece is added even when empty, so the result has at least one element and
    // ExpandItem may read headAndBody[0] after its size test.
    parts.push_back(s.substr(start));
    return parts;
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool IsGeneratorExpression(std::string_view s) {
    return s.size() >= 3 && s.substr(0, 2) == "$<" && s.back() == '>';
}

void ExpandItem(std::string_view item, bool linkOnly, std::vector<LinkItem>& out) {
    item = Trim(item);
    if (item.empty() || item.substr(0, 3) == "::@") {
        return;
    }
    if (!IsGeneratorExpression(item)) {
        out.push_back({std::string(item), linkOnly});
        return;
    }
    // Drops the leading "$<" and the closing '>', three characters in all: "$<LINK_ONLY:foo>"
    // leaves "LINK_ONLY:foo".
    const std::string_view inner = item.substr(2, item.size() - 3);
    // The head ends at the first ':' outside nested expressions; "$<CONFIG>" has no body.
    const std::vector<std::string_view> headAndBody = SplitTopLevel(inner, ':');
    if (headAndBody.size() < 2) {
        return;
    }
    const std::string_view head = headAndBody[0];
    // The body is cut from inner and not taken from headAndBody[1], because target names may hold
    // colons: "LINK_ONLY:Foo::Bar" must give "Foo::Bar", not "Foo".
    const std::string_view body = inner.substr(head.size() + 1);
    if (head == "INSTALL_INTERFACE") {
        return;
    }
    if (head == "LINK_GROUP" || head == "LINK_LIBRARY") {
        const std::vector<std::string_view> parts = SplitTopLevel(body, ',');
        for (std::size_t i = 1; i < parts.size(); ++i) {  // parts[0] names the feature
            ExpandItem(parts[i], linkOnly, out);
        }
        return;
    }
    // Once set, the mark stays set for nested expressions, whatever their own heads are.
    const bool only = linkOnly || head == "LINK_ONLY";
    for (std::string_view part : SplitTopLevel(body, ';')) {
        ExpandItem(part, only, out);
    }
}

}  // namespace

std::vector<std::string> SplitCMakeList(std::string_view list) {
    std::vector<std::string> items;
    for (std::string_view part : SplitTopLevel(list, ';')) {
        part = Trim(part);
        if (!part.empty()) {
            items.emplace_back(part);
        }
    }
    return items;
}

std::vector<LinkItem> SplitLinkList(std::string_view list) {
    std::vector<LinkItem> items;
    for (std::string_view part : SplitTopLevel(list, ';')) {
        ExpandItem(part, false, items);
    }
    return items;
}

}  // namespace layercheck
