/*
 * Turns texts into settings: the configuration record from a downloaded or saved JSON text, and
 * its comma lists into vectors on request. Parsing leaves the package fields at their own
 * top-level values; ApplyChannel must run afterwards to lay one channel's entry over them.
 */
#include "game/net/configJson.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/World.h"
#include "game/framework/utils/ServerRecord.h"

namespace {

// Held as a service of the current World, so a name assigned through the reference from lan_sys()
// lasts as long as that World's service.
struct ConfigNames {
    std::string lan_sys = "configJson";
};

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Text fields accept a number by its JSON spelling, so 3 becomes "3"; the other fields accept an
// integer or a text starting with one. The key must match in case.
template <typename T>
void CopyIf(const nlohmann::json& entry, const char* key, T& field) {
    const auto it = entry.find(key);
    if (it == entry.end()) {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) {
            field = it->get<std::string>();
        } else if (it->is_number()) {
            field = it->dump();
        }
    } else {
        if (it->is_number_integer()) {
            field = it->get<T>();
        } else if (it->is_string()) {
            // Parsed into a local first, so a text without a leading number leaves the field
            // untouched.
            int value = 0;
            const std::string text = it->get<std::string>();
            if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{}) {
                field = value;
            }
        }
    }
}

}  // namespace

std::string& configJson::lan_sys() {
    return engine::World::Current().Service<ConfigNames>().lan_sys;
}

// An empty list gives no items, but empty entries count: "6,,4" gives three items and "6," gives
// two. Positions therefore stay aligned between lists that are read in parallel.
std::vector<std::string> configJson::TextList(std::string_view list) {
    std::vector<std::string> items;
    if (list.empty()) {
        return items;
    }
    std::size_t start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        items.push_back(Trim(list.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) {
            return items;
        }
        start = comma + 1;
    }
}

std::vector<float> configJson::FloatList(std::string_view list) {
    std::vector<float> values;
    for (const std::string& item : TextList(list)) {
        float value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // The whole item must be consumed: "2.99" is kept, while "2.99x" and an empty item become
        // 0 and still hold their place.
        values.push_back(error == std::errc{} && end == item.data() + item.size() ? value : 0.0f);
    }
    return values;
}

std::vector<int> configJson::IntList(std::string_view list) {
    std::vector<int> values;
    for (const std::string& item : TextList(list)) {
        int value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        values.push_back(error == std::errc{} && end == item.data() + item.size() ? value : 0);
    }
    return values;
}

void configJson::ApplyChannel(const std::string& channel) {
    if (!apk_channel.is_object()) {
        return;
    }
    auto it = apk_channel.find(channel);
    if (it == apk_channel.end()) {
        it = apk_channel.find("0");
    }
    if (it == apk_channel.end() || !it->is_object()) {
        return;
    }
    // The reference points into apk_channel, which none of the copies below modifies. Keys missing
    // from the entry keep the present field values.
    const nlohmann::json& entry = *it;
    CopyIf(entry, "apkautoupdate", apkautoupdate);
    CopyIf(entry, "apkvercode", apkvercode);
    CopyIf(entry, "apkurl", apkurl);
    CopyIf(entry, "apkver", apkver);
    CopyIf(entry, "apkaddr", apkaddr);
    CopyIf(entry, "ad_version", ad_version);
    const auto versions = entry.find("close_Channelversion");
    if (versions != entry.end()) {
        // Cleared only when the key is present, so the entry's list replaces the old one instead
        // of extending it; [1, "2", 3] gives 1 and 3.
        close_Channelversion.clear();
        if (versions->is_array()) {
            for (const auto& v : *versions) {
                if (v.is_number_integer()) {
                    close_Channelversion.push_back(v.get<int>());
                }
            }
        }
    }
}

configJson configJson::Parse(std::string_view text) {
    return ServerRecordFromText<configJson>(text);
}

configJson configJson::ParseSaved(std::string_view text) {
    return RecordFromText<configJson>(text);
}

std::string configJson::ToString() const {
    return RecordToText(*this);
}
