/*
 * Loads a picture manifest into a checked list and answers the client's questions from it. Load
 * does all the checking, so PackageList and BannerList can parse versions without handling errors,
 * and File only looks a name up in the set Load gathered. Both lists follow one version rule: send
 * what is newer than the client's version and return the version to ask with next time. SetDaily
 * changes entries in place and nothing here locks, so callers must keep it apart from concurrent
 * reads.
 */
#include "apps/sandbox/Catalogue.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>

namespace sandbox {

namespace {

// Accepts only a whole non-negative decimal number. Empty text, "12a", "-5" and values too big for
// 64 bits all give -1, which cannot be mistaken for a version.
std::int64_t ParseVersion(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0) {
        return -1;
    }
    return value;
}

// A relative path of plain names ("pictures/m001.jvg"): no "..", no absolute path.
bool IsSafeRelativePath(std::string_view path) {
    // The length limit is on the whole path, not on each segment.
    if (path.empty() || path.size() > 256) {
        return false;
    }
    std::size_t start = 0;
    // The loop also runs when start equals the size, so that a trailing slash is caught: for "a/"
    // the second round sees an empty segment and refuses it. A leading slash fails likewise in the
    // first round.
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const auto segment = path.substr(start, end - start);
        const bool plain = std::all_of(segment.begin(), segment.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.';
        });
        if (segment.empty() || segment == "." || segment == ".." || !plain) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

Catalogue Catalogue::Load(const std::filesystem::path& folder) {
    const auto manifestPath = folder / "manifest.json";
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        throw CatalogueError("cannot read catalogue manifest " + manifestPath.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    Catalogue catalogue;
    catalogue.m_folder = folder;
    // With the error_code form a failed time query doesn't throw. The default version then stays
    // 0, and entries without an updateTime are never newer than a client's version, so the lists
    // leave them out.
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(manifestPath, error);
    if (!error) {
        // The file clock may count from another epoch, so the time is converted before it is
        // compared with updateTime values.
        const auto system = std::chrono::file_clock::to_sys(modified);
        catalogue.m_defaultVersion =
            std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch())
                .count();
    }
    // Parse errors and wrongly typed members are rethrown as CatalogueError with the manifest's
    // path, so callers have one type to catch.
    try {
        auto json = nlohmann::json::parse(text.str());
        if (json.is_object() && json.contains("pictures")) {
            json = json["pictures"];
        }
        catalogue.m_entries = RecordFromJson<std::vector<CatalogueEntry>>(json);
    } catch (const std::exception& failure) {
        throw CatalogueError(manifestPath.string() + ": " + failure.what());
    }
    std::set<int> ids;
    for (auto& entry : catalogue.m_entries) {
        // A cId of 0 is the field's default and counts as absent; insert reports false in second
        // for a cId seen before.
        if (entry.code.empty() || entry.cId == 0 || !ids.insert(entry.cId).second) {
            throw CatalogueError(manifestPath.string() + ": entry without code or unique cId");
        }
        if (!entry.updateTime.empty() && ParseVersion(entry.updateTime) < 0) {
            throw CatalogueError(manifestPath.string() + ": bad updateTime of " + entry.code);
        }
        // An empty name means the entry has no such file and is allowed. Names are checked before
        // the loop below joins them to the folder, so no path outside it is looked up on disk.
        for (const std::string* name : {&entry.jvg, &entry.less, &entry.di, &entry.line}) {
            if (!name->empty() && !IsSafeRelativePath(*name)) {
                throw CatalogueError(manifestPath.string() + ": bad file name " + *name);
            }
        }
    }
    // A picture whose files are not all there is left out rather than served half.
    std::vector<CatalogueEntry> complete;
    // One missing file drops the entry, and the problem text names the last one found missing.
    // File names enter m_files only after all four have passed, so a file used by a dropped entry
    // alone cannot be fetched through File.
    for (auto& entry : catalogue.m_entries) {
        std::string missing;
        for (const std::string* name : {&entry.jvg, &entry.less, &entry.di, &entry.line}) {
            if (!name->empty() && !std::filesystem::is_regular_file(folder / *name)) {
                missing = *name;
            }
        }
        if (!missing.empty()) {
            catalogue.m_problems.push_back(entry.code + ": missing file " + missing);
            continue;
        }
        for (const std::string* name : {&entry.jvg, &entry.less, &entry.di, &entry.line}) {
            if (!name->empty()) {
                catalogue.m_files.insert(*name);
            }
        }
        complete.push_back(std::move(entry));
    }
    catalogue.m_entries = std::move(complete);
    return catalogue;
}

// An empty, zero or malformed since becomes 0. With since "1000" and entries at 900 and 1500, only
// the second is sent and the timestamp is "1500".
nlohmann::json Catalogue::PackageList(std::string_view since, std::string_view fileBase) const {
    const std::int64_t after = since.empty() ? 0 : std::max<std::int64_t>(ParseVersion(since), 0);
    std::int64_t latest = 0;
    auto packages = nlohmann::json::array();
    // A missing file keeps an empty address instead of the bare base with a slash.
    const auto address = [&](const std::string& name) {
        return name.empty() ? std::string() : std::string(fileBase) + "/" + name;
    };
    for (const auto& entry : m_entries) {
        const std::int64_t version =
            entry.updateTime.empty() ? m_defaultVersion : ParseVersion(entry.updateTime);
        latest = std::max(latest, version);
        if (version <= after) {
            continue;
        }
        nlohmann::json snapshot = {
            {"updateTime", std::to_string(version)},
            {"deleted", 0},
            {"code", entry.code},
            {"cId", entry.cId},
            {"colorCount", entry.colorCount},
            {"blockCount", entry.blockCount},
            {"jvg", address(entry.jvg)},
            {"less", address(entry.less)},
            {"di", address(entry.di)},
            {"line", address(entry.line)},
        };
        if (!entry.category.empty()) {
            snapshot["category"] = entry.category;
        }
        packages.push_back({{"deleted", 0},
                            {"status", entry.status},
                            {"sequence", entry.sequence},
                            {"payTypeCode", "free"},
                            {"qualityGrade", entry.qualityGrade},
                            {"resourceContents", {{{"contentSnapshot", snapshot}}}}});
    }
    // The timestamp never falls below the client's own version: a client at 2000 with a newest
    // entry of 1500 gets "2000" back.
    return {{"data", {{"businessPackage", packages}}},
            {"timestamp", std::to_string(std::max(latest, after))}};
}

// Works like PackageList, but entries without a whatDay are skipped before latest is raised, so
// this timestamp follows the daily pictures alone.
nlohmann::json Catalogue::BannerList(std::string_view since) const {
    const std::int64_t after = since.empty() ? 0 : std::max<std::int64_t>(ParseVersion(since), 0);
    std::int64_t latest = 0;
    auto banners = nlohmann::json::array();
    for (const auto& entry : m_entries) {
        if (entry.whatDay.empty()) {
            continue;
        }
        const std::int64_t version =
            entry.updateTime.empty() ? m_defaultVersion : ParseVersion(entry.updateTime);
        latest = std::max(latest, version);
        if (version <= after) {
            continue;
        }
        banners.push_back(
            {{"resourceCode", entry.code}, {"onlineStatus", 1}, {"whatDay", entry.whatDay}});
    }
    return {{"data", {{"extensionBanner", banners}}},
            {"timestamp", std::to_string(std::max(latest, after))}};
}

// Codes are not checked for uniqueness, so each entry with this code is changed; an unknown code
// changes nothing. An empty whatDay takes the picture out of BannerList.
void Catalogue::SetDaily(std::string_view code, std::string_view whatDay) {
    for (auto& entry : m_entries) {
        if (entry.code == code) {
            entry.whatDay = std::string(whatDay);
        }
    }
}

// The name must match a manifest name exactly, so "../x" finds nothing. The set's transparent
// comparison lets a string_view be looked up without building a string.
std::optional<std::filesystem::path> Catalogue::File(std::string_view name) const {
    if (m_files.find(name) == m_files.end()) {
        return std::nullopt;
    }
    return m_folder / std::string(name);
}

}  // namespace sandbox
