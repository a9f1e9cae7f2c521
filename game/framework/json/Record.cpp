/*
 * Holds the non-template side of record mapping: parsing JSON text, wording errors and reading
 * numbers or booleans out of strings. The Throw helpers and ParseText report failure as
 * RecordError, prefixed with a path or root name where they are given one. The InText helpers
 * return nullopt instead, leaving the decision to their caller.
 */
#include "game/framework/json/Record.h"
#include "platform/api/JsonDepth.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace record_detail {

const char* KindName(nlohmann::json::value_t type) {
    using V = nlohmann::json::value_t;
    switch (type) {
        case V::null:
            return "null";
        case V::boolean:
            return "boolean";
        // The parser stores 5 as unsigned and -5 as signed; messages call both integer.
        case V::number_integer:
        case V::number_unsigned:
            return "integer";
        case V::number_float:
            return "number";
        case V::string:
            return "string";
        case V::array:
            return "array";
        case V::object:
            return "object";
        default:
            return "unsupported value";
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // may be.
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb && std::tolower(ca) != std::tolower(cb)) {
            return false;
        }
    }
    return true;
}

std::string Describe(const nlohmann::json& value) {
    return value.dump();
}

void ThrowType(const std::string& path, const char* expected, nlohmann::json::value_t got) {
    throw RecordError(path + ": expected " + expected + ", got " + KindName(got));
}

void ThrowFraction(const std::string& path, double got) {
    throw RecordError(path + ": expected integer, got number " + nlohmann::json(got).dump());
}

void ThrowRange(const std::string& path, const std::string& got) {
    throw RecordError(path + ": " + got + " is out of range");
}

void ThrowTooDeep() {
    throw RecordError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

nlohmann::json ParseText(std::string_view text, const std::string& rootName) {
    // Measured on the raw text, so input nested too deeply is refused before any JSON tree is
    // built.
    if (!platform::JsonNestingWithin(text)) {
        throw RecordError(rootName + ": JSON nested deeper than " +
                          std::to_string(platform::kMaxJsonNesting) + " levels");
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw RecordError(rootName + ": invalid JSON: " + e.what());
    }
}

std::optional<nlohmann::json> NumberInText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    // With exceptions off, bad text such as "12abc" yields a discarded value, which fails
    // is_number like a quoted string or true does. For " 42 " first is 1 and last is 2, so two
    // characters are parsed.
    nlohmann::json parsed =
        nlohmann::json::parse(text.substr(first, last - first + 1), nullptr, false);
    if (!parsed.is_number()) {
        return std::nullopt;
    }
    return parsed;
}

// Unlike NumberInText this trims nothing: "TRUE" matches, " true" gives nullopt.
std::optional<bool> BoolInText(const std::string& text) {
    if (EqualsIgnoreCase(text, "true") || text == "1") {
        return true;
    }
    if (EqualsIgnoreCase(text, "false") || text == "0") {
        return false;
    }
    return std::nullopt;
}

// Goes through the shortest decimal text that identifies the float: 0.1f becomes "0.1" and then
// the double 0.1, where a plain cast gives 0.10000000149011612.
double WidenFloat(float value) {
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The plain cast remains the result if formatting fails.
    double wide = value;
    if (written.ec == std::errc()) {
        std::from_chars(buffer, written.ptr, wide);
    }
    return wide;
}

}  // namespace record_detail
