#pragma once
// Reading records that other programs wrote: server answers and the remote configuration. They
// are read leniently (numbers written as text count as numbers), and a member that still does not
// fit keeps its default and gets a red log line naming the record and the member, so one odd
// member does not cost the whole answer. Local save files keep the strict reading.

#include <string_view>

#include "game/framework/json/Record.h"

// Lenient reading whose skipped members are logged in red.
RecordReadOptions ServerReading();

template <typename T, typename Json>
T ServerRecordFromJson(const Json& json) {
    return RecordFromJson<T>(json, ServerReading());
}

// Throws RecordError when the text is not JSON or not of the record's kind at all.
template <typename T>
T ServerRecordFromText(std::string_view text) {
    return RecordFromText<T>(text, ServerReading());
}
