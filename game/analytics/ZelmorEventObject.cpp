/*
 * Collects an event's fields and parameters, then converts them to JSON and passes them to the
 * static CAnalytics::Emit, so no facade object is needed. The add methods return the event itself
 * for chaining, and a repeated key overwrites its earlier value.
 */
#include "game/analytics/ZelmorEventObject.h"

#include <algorithm>
#include <cctype>

#include "game/analytics/CAnalytics.h"
#include "game/framework/utils/Tools.h"

ZelmorEventObject::ZelmorEventObject(ZelmorEventType eventType, std::string eventPage,
                                     std::string eventAction, std::string eventContent)
    : type(eventType),
      page(std::move(eventPage)),
      action(std::move(eventAction)),
      content(std::move(eventContent)) {}

ZelmorEventObject& ZelmorEventObject::addString(const std::string& key, const std::string& value) {
    eventDics[key] = value;
    return *this;
}

ZelmorEventObject& ZelmorEventObject::addInt(const std::string& key, int value) {
    eventDics[key] = value;
    return *this;
}

ZelmorEventObject& ZelmorEventObject::addFloat(const std::string& key, float value) {
    // JSON stores the float as a double, so 0.3f is written as 0.30000001192092896.
    eventDics[key] = value;
    return *this;
}

nlohmann::ordered_json ZelmorEventObject::ToJson() const {
    // The type goes out as its number, and params is an empty object when nothing was added.
    return {{"kind", "event"},    {"type", static_cast<int>(type)},
            {"page", page},       {"action", action},
            {"content", content}, {"params", eventDics}};
}

// Leaves the event unchanged, so calling it twice sends two equal records.
void ZelmorEventObject::SentEvent() const {
    CAnalytics::Emit(ToJson());
}

void ZelmorUserObject::add(const std::string& key, const nlohmann::ordered_json& value) {
    const bool lower = std::none_of(key.begin(), key.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) != 0;
    });
    if (!lower) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "user attribute key is not lower-case: " + key);
    }
    // A key with capitals is stored too; the check just logs it.
    dics[key] = value;
}
