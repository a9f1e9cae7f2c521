#pragma once
// Records and JSON: every record lists its fields once, in declaration order, next to the struct,
// and the generic code here reads and writes all of them from that list.
//
//   struct SceneList { std::string sceneDesc; int qualifyNum = 0; };
//   GAME_RECORD(SceneList, sceneDesc, qualifyNum)
//
// GAME_RECORD goes in the record's own namespace, after the struct (the field table is found by
// argument-dependent lookup). A record that extends another lists only its own fields:
//   GAME_RECORD_DERIVED(Child, Parent, extraField)
// A member whose JSON name differs from its C++ name gets the two functions written by hand:
//   constexpr const char* GameRecordName(const Rec*) { return "Rec"; }
//   constexpr auto GameRecordFields(const Rec*) {
//       return std::make_tuple(record_detail::MakeField("class", &Rec::className)); }
//
// Reading: member names match without regard to case (an exact match wins); missing members and
// JSON null keep the field's current value (its default); unknown members are ignored. A value of
// the wrong JSON type throws RecordError naming the record and the field path, for example
// "SceneList.qualifyNum: expected integer, got string".
// A lenient read (RecordReadOptions) converts numbers and booleans written as text and skips, with
// a report, members that still do not fit; see RecordRead.h. Numbers: an integer field (int, int64,
// enums, ...) takes a JSON integer within the field's range, or a JSON float without fraction (5.0;
// servers that write every number as a double exist); a fraction or a value out of range is an
// error. A float or double field takes any JSON number (a float field refuses values beyond the
// float range). Strings and booleans are never converted. Writing follows the field order;
// std::nullopt is written as null, enums as their integer, maps as objects with their keys in map
// order.
//
// Field types: bool, integer types, float, double, std::string, enums, nested records,
// std::vector<T>, std::map<std::string, T>, std::optional<T>, and nlohmann::json (kept as is).
// May use: nothing of the project (nlohmann/json underneath).

#include <string>
#include <string_view>

#include "game/framework/json/RecordError.h"
#include "game/framework/json/RecordMacro.h"
#include "game/framework/json/RecordRead.h"
#include "game/framework/json/RecordWrite.h"

#define GAME_RECORD(Type, ...)                                                              \
    [[maybe_unused]] constexpr const char* GameRecordName(const Type*) {                    \
        return #Type;                                                                       \
    }                                                                                       \
    [[maybe_unused]] constexpr auto GameRecordFields(const Type*) {                         \
        return std::make_tuple(GAME_RECORD_FOR_EACH(GAME_RECORD_FIELD, Type, __VA_ARGS__)); \
    }

#define GAME_RECORD_DERIVED(Type, Base, ...)                                              \
    [[maybe_unused]] constexpr const char* GameRecordName(const Type*) {                  \
        return #Type;                                                                     \
    }                                                                                     \
    [[maybe_unused]] constexpr auto GameRecordFields(const Type*) {                       \
        return std::tuple_cat(                                                            \
            GameRecordFields(static_cast<const Base*>(nullptr)),                          \
            std::make_tuple(GAME_RECORD_FOR_EACH(GAME_RECORD_FIELD, Type, __VA_ARGS__))); \
    }

// The record (or list of records, or any supported value) as JSON, members in field order.
template <typename T>
nlohmann::ordered_json RecordToJson(const T& value) {
    return record_detail::WriteValue(value);
}

// Compact JSON text. Text fields that are not valid UTF-8 are written with U+FFFD.
template <typename T>
std::string RecordToText(const T& value) {
    return RecordToJson(value).dump(-1, ' ', false,
                                    nlohmann::ordered_json::error_handler_t::replace);
}

// Reads into an existing value: members the JSON lacks keep what `value` holds.
template <typename T, typename Json>
void RecordFillFromJson(const Json& json, T& value, const RecordReadOptions& options = {}) {
    std::string path = record_detail::RootName<T>();
    record_detail::ReadValue(json, value, path, options);
}

template <typename T, typename Json>
T RecordFromJson(const Json& json, const RecordReadOptions& options = {}) {
    T value{};
    RecordFillFromJson(json, value, options);
    return value;
}

template <typename T>
T RecordFromText(std::string_view text, const RecordReadOptions& options = {}) {
    return RecordFromJson<T>(record_detail::ParseText(text, record_detail::RootName<T>()), options);
}
