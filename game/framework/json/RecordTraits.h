/*
 * Sorts field types at compile time so that ReadValue and WriteValue can pick a branch for each,
 * and converts between the two nlohmann document types. A type counts as a record once
 * GameRecordFields and GameRecordName accept a const pointer to it. Both are called with a null
 * pointer, so they may use it only to select the overload, not to read through it.
 */
#pragma once
// Type classification shared by the record reader and writer.

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace record_detail {

template <typename C, typename M>
struct Field {
    const char* name;
    M C::*member;
};

template <typename C, typename M>
constexpr Field<C, M> MakeField(const char* name, M C::*member) {
    return {name, member};
}

// The two functions are found through the record's own namespace at instantiation, and must be
// declared before Record<T> is first tested for that type.
template <typename T>
concept Record = requires(const T* p) {
    GameRecordFields(p);
    { GameRecordName(p) } -> std::convertible_to<const char*>;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsStringMap : std::false_type {};
template <typename T, typename C, typename A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
concept Json = std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>;

// bool is an integral type in C++ and would otherwise be handled as a number.
template <typename T>
constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// The name that starts error paths: the record's name, or "value" for anything else.
template <typename T>
std::string RootName() {
    if constexpr (Record<T>) {
        return GameRecordName(static_cast<const T*>(nullptr));
    } else if constexpr (IsVector<T>::value) {
        // A vector of records takes the record's name; a vector of int ends up as "value".
        return RootName<typename T::value_type>();
    } else {
        return "value";
    }
}

// Deeper documents are refused when copied between document types (the copy recurses).
inline constexpr int kMaxJsonDepth = 256;

[[noreturn]] void ThrowTooDeep();

// Copies a JSON value between the ordered and the plain document types.
template <typename To, typename From>
To ConvertJson(const From& from, int depth = 0) {
    if constexpr (std::is_same_v<To, From>) {
        return from;
    } else {
        // The outermost value has depth 0, so depth 256 still passes and 257 throws.
        if (depth > kMaxJsonDepth) {
            ThrowTooDeep();
        }
        if (from.is_object()) {
            To out = To::object();
            for (auto it = from.begin(); it != from.end(); ++it) {
                out[it.key()] = ConvertJson<To>(it.value(), depth + 1);
            }
            return out;
        }
        if (from.is_array()) {
            To out = To::array();
            for (const auto& item : from) {
                out.push_back(ConvertJson<To>(item, depth + 1));
            }
            return out;
        }
        // Each number is read as its own kind: 18446744073709551615 would not fit a signed read,
        // and 3.0 stays a float. Null, and a kind not listed here, becomes null.
        switch (from.type()) {
            case nlohmann::json::value_t::string:
                return To(from.template get<std::string>());
            case nlohmann::json::value_t::boolean:
                return To(from.template get<bool>());
            case nlohmann::json::value_t::number_integer:
                return To(from.template get<std::int64_t>());
            case nlohmann::json::value_t::number_unsigned:
                return To(from.template get<std::uint64_t>());
            case nlohmann::json::value_t::number_float:
                return To(from.template get<double>());
            default:
                return To();
        }
    }
}

}  // namespace record_detail
