#pragma once
// The record reader: JSON (plain or ordered) into a value, following the value's type.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "game/framework/json/RecordError.h"
#include "game/framework/json/RecordTraits.h"

// How a read treats a member whose JSON type does not fit its field. Strict (the default) throws
// RecordError. Lenient is for text other programs wrote (server answers, the remote
// configuration): a number or boolean written as text is read as one, a number or boolean in a text
// field is read as its JSON text, the numbers 0 and 1 read as booleans, and any other misfit
// (a fraction for an integer, a value out of range, an object for a number ...) leaves the field
// as it was (its default) and is reported to onSkipped with the RecordError's text, which names
// the record and the member. The document itself must still be of the right type.
struct RecordReadOptions {
    bool lenient = false;
    std::function<void(const std::string& problem)> onSkipped;
};

namespace record_detail {

// "null", "boolean", "integer", "number" (a float), "string", "array", "object".
const char* KindName(nlohmann::json::value_t type);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string Describe(const nlohmann::json& value);
[[noreturn]] void ThrowType(const std::string& path, const char* expected,
                            nlohmann::json::value_t got);
[[noreturn]] void ThrowFraction(const std::string& path, double got);
[[noreturn]] void ThrowRange(const std::string& path, const std::string& got);
nlohmann::json ParseText(std::string_view text, const std::string& rootName);
// The number a text spells ("8", " -2.5 ", "1e3"), if it spells one and nothing else.
std::optional<nlohmann::json> NumberInText(const std::string& text);
// "true" or "false" in any case, or "1" or "0".
std::optional<bool> BoolInText(const std::string& text);

// A lenient read's stand-in for a scalar of the wrong JSON type, when one fits the field; the
// reader then checks the stand-in as it would the original.
template <typename T, Json J>
std::optional<J> LenientScalar(const J& json) {
    if constexpr (std::is_same_v<T, bool>) {
        if (json.is_string()) {
            if (auto b = BoolInText(json.template get<std::string>())) {
                return J(*b);
            }
        } else if (json.is_number_integer() || json.is_number_unsigned()) {
            const auto n = json.template get<std::int64_t>();
            if (n == 0 || n == 1) {
                return J(n == 1);
            }
        }
    } else if constexpr (IsInteger<T> || std::is_enum_v<T> || std::is_floating_point_v<T>) {
        if (json.is_string()) {
            if (auto number = NumberInText(json.template get<std::string>())) {
                return ConvertJson<J>(*number);
            }
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_number() || json.is_boolean()) {
            return J(json.dump());
        }
    }
    return std::nullopt;
}

template <Json J>
const J* FindMember(const J& object, std::string_view name) {
    auto exact = object.find(name);
    if (exact != object.end()) {
        return &*exact;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) {
            return &it.value();
        }
    }
    return nullptr;
}

// Appends to the path for the duration of one nested read.
class PathPush {
public:
    PathPush(std::string& path, std::string_view part) : m_path(path), m_size(path.size()) {
        m_path.append(part);
    }
    ~PathPush() { m_path.resize(m_size); }
    PathPush(const PathPush&) = delete;
    PathPush& operator=(const PathPush&) = delete;

private:
    std::string& m_path;
    std::size_t m_size;
};

template <typename I, Json J>
I ReadInteger(const J& json, const std::string& path) {
    using Limits = std::numeric_limits<I>;
    if (json.is_number_unsigned()) {
        auto u = json.template get<std::uint64_t>();
        if (std::cmp_greater(u, Limits::max())) {
            ThrowRange(path, std::to_string(u));
        }
        return static_cast<I>(u);
    }
    if (json.is_number_integer()) {
        auto s = json.template get<std::int64_t>();
        if (std::cmp_less(s, Limits::min()) || std::cmp_greater(s, Limits::max())) {
            ThrowRange(path, std::to_string(s));
        }
        return static_cast<I>(s);
    }
    if (json.is_number_float()) {
        double d = json.template get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            ThrowFraction(path, d);
        }
        // max() + 1 is a power of two and exact as a double; max() itself may not be.
        if (d < static_cast<double>(Limits::min()) ||
            d >= static_cast<double>(Limits::max()) + 1.0) {
            ThrowRange(path, Describe(nlohmann::json(d)));
        }
        return static_cast<I>(d);
    }
    ThrowType(path, "integer", json.type());
}

template <typename T, Json J>
void ReadValue(const J& json, T& out, std::string& path, const RecordReadOptions& options);

template <Record T, Json J>
void ReadRecord(const J& json, T& out, std::string& path, const RecordReadOptions& options) {
    if (!json.is_object()) {
        ThrowType(path, "object", json.type());
    }
    std::apply(
        [&](const auto&... field) {
            auto readField = [&](const auto& f) {
                if (const J* member = FindMember(json, f.name)) {
                    PathPush push(path, ".");
                    PathPush name(path, f.name);
                    if (!options.lenient) {
                        ReadValue(*member, out.*(f.member), path, options);
                        return;
                    }
                    // A member that throws is unchanged: scalars, lists, maps and optionals are
                    // assigned once read whole, and a lenient nested record throws only when it
                    // is not an object, before it starts.
                    try {
                        ReadValue(*member, out.*(f.member), path, options);
                    } catch (const RecordError& e) {
                        if (options.onSkipped) {
                            options.onSkipped(e.what());
                        }
                    }
                }
            };
            (readField(field), ...);
        },
        GameRecordFields(static_cast<const T*>(nullptr)));
}

template <typename T, Json J>
void ReadValue(const J& json, T& out, std::string& path, const RecordReadOptions& options) {
    if (json.is_null()) {
        return;  // null keeps the default
    }
    if constexpr (!IsOptional<T>::value) {
        if (options.lenient) {
            if (auto standIn = LenientScalar<T>(json)) {
                RecordReadOptions strict;
                ReadValue(*standIn, out, path, strict);
                return;
            }
        }
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            ThrowType(path, "boolean", json.type());
        }
        out = json.template get<bool>();
    } else if constexpr (IsInteger<T>) {
        out = ReadInteger<T>(json, path);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, path));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            ThrowType(path, "number", json.type());
        }
        double d = json.template get<double>();
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
            ThrowRange(path, Describe(nlohmann::json(d)));
        }
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            ThrowType(path, "string", json.type());
        }
        out = json.template get<std::string>();
    } else if constexpr (Json<T>) {
        out = ConvertJson<T>(json);
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner = out.has_value() ? *out : typename T::value_type{};
        ReadValue(json, inner, path, options);
        out = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            ThrowType(path, "array", json.type());
        }
        T items;
        items.reserve(json.size());
        std::size_t index = 0;
        for (const auto& item : json) {
            PathPush push(path, "[" + std::to_string(index++) + "]");
            typename T::value_type value{};
            ReadValue(item, value, path, options);
            items.push_back(std::move(value));
        }
        out = std::move(items);
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) {
            ThrowType(path, "object", json.type());
        }
        T items;
        for (auto it = json.begin(); it != json.end(); ++it) {
            PathPush push(path, "[\"" + it.key() + "\"]");
            typename T::mapped_type value{};
            ReadValue(it.value(), value, path, options);
            items.insert_or_assign(it.key(), std::move(value));
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        ReadRecord(json, out, path, options);
    } else {
        static_assert(sizeof(T) == 0, "This field type has no JSON mapping");
    }
}

}  // namespace record_detail
