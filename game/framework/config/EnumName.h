#pragma once
// Enumeration members as text and back, from one table per enumeration written with
// GAME_ENUM_NAMES(Enum, member, member, ...). The member list is stringised once, so the
// names can never drift from the members.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Specialised by GAME_ENUM_NAMES; an enumeration without a table does not compile with
// EnumName or EnumParse.
template <typename E>
struct EnumNameTable;

namespace enum_name_detail {

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

constexpr std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits the stringised member list "A, B, C" into its N names.
template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    std::size_t index = 0;
    while (index < N) {
        const std::size_t comma = list.find(',');
        names[index++] = Trim(list.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return names;
}

constexpr char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace enum_name_detail

#define GAME_ENUM_NAMES(Enum, ...)                                                        \
    template <>                                                                           \
    struct EnumNameTable<Enum> {                                                          \
        using enum Enum;                                                                  \
        static constexpr Enum kValues[] = {__VA_ARGS__};                                  \
        static constexpr auto kNames =                                                    \
            enum_name_detail::SplitNames<std::size(kValues)>(#__VA_ARGS__);               \
        static_assert(!kNames.back().empty(), "GAME_ENUM_NAMES: a member name is empty"); \
    }

// Every member of E in table order.
template <typename E>
constexpr std::span<const E> EnumValues() {
    return EnumNameTable<E>::kValues;
}

// The member's name; empty for a value that is no member.
template <typename E>
constexpr std::string_view EnumName(E value) {
    using Table = EnumNameTable<E>;
    for (std::size_t i = 0; i < std::size(Table::kValues); ++i) {
        if (Table::kValues[i] == value) {
            return Table::kNames[i];
        }
    }
    return {};
}

// The member's name in lower case (the stored form of end positions, for one).
template <typename E>
std::string EnumLowerName(E value) {
    std::string text(EnumName(value));
    for (char& c : text) {
        c = enum_name_detail::ToLower(c);
    }
    return text;
}

// The member with exactly this name.
template <typename E>
constexpr std::optional<E> EnumParse(std::string_view name) {
    using Table = EnumNameTable<E>;
    for (std::size_t i = 0; i < std::size(Table::kValues); ++i) {
        if (Table::kNames[i] == name) {
            return Table::kValues[i];
        }
    }
    return std::nullopt;
}

// The member whose name matches without regard to ASCII case (reads back lower-case forms).
template <typename E>
constexpr std::optional<E> EnumParseIgnoreCase(std::string_view name) {
    using Table = EnumNameTable<E>;
    for (std::size_t i = 0; i < std::size(Table::kValues); ++i) {
        if (enum_name_detail::EqualsIgnoreCase(Table::kNames[i], name)) {
            return Table::kValues[i];
        }
    }
    return std::nullopt;
}
