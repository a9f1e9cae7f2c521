/*
 * Builds the JSON tree by recursion on the value's static type: scalars become leaves, while
 * optionals, vectors, string-keyed maps and records call WriteValue again for what they hold.
 * Records use the same GameRecordFields tuple as the reader, so both sides agree on member names.
 */
#pragma once
// The record writer: a value into ordered JSON, records' members in field order.

#include <charconv>
#include <tuple>
#include <type_traits>

#include "game/framework/json/RecordTraits.h"

namespace record_detail {

// A float widened to the double with the same shortest text, so 0.1f is written as 0.1.
double WidenFloat(float value);

template <typename T>
nlohmann::ordered_json WriteValue(const T& value) {
    using OJ = nlohmann::ordered_json;
    if constexpr (std::is_same_v<T, bool> || IsInteger<T> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string>) {
        return OJ(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return OJ(WidenFloat(value));
    } else if constexpr (std::is_enum_v<T>) {
        return OJ(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (Json<T>) {
        return ConvertJson<OJ>(value);
    } else if constexpr (IsOptional<T>::value) {
        // An empty optional is written as null rather than left out; the reader takes null as
        // "keep what the field has".
        return value.has_value() ? WriteValue(*value) : OJ();
    } else if constexpr (IsVector<T>::value) {
        OJ out = OJ::array();
        for (const auto& item : value) {
            out.push_back(WriteValue(item));
        }
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        OJ out = OJ::object();
        for (const auto& [key, item] : value) {
            out[key] = WriteValue(item);
        }
        return out;
    } else if constexpr (Record<T>) {
        OJ out = OJ::object();
        std::apply(
            [&](const auto&... field) {
                ((out[field.name] = WriteValue(value.*(field.member))), ...);
            },
            GameRecordFields(static_cast<const T*>(nullptr)));
        return out;
    } else {
        static_assert(sizeof(T) == 0, "This field type has no JSON mapping");
    }
}

}  // namespace record_detail
