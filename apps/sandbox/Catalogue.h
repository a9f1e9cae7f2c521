#pragma once
// The sample catalogue the sandbox serves: a folder with a manifest ("manifest.json") and the
// picture files and images it names. The manifest is a JSON array of entries, or an object with
// such an array under "pictures"; member names match without regard to case. Each entry becomes
// one package of the business package list; entries with a "whatDay" are also daily pictures.
// "updateTime" (milliseconds, decimal) is the data version that the "timestamp" parameter
// compares with; entries without one take the manifest file's modification time. File names
// are paths relative to the folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/json/Record.h"

namespace sandbox {

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CatalogueEntry {
    std::string code;
    int cId = 0;
    int blockCount = 0;
    int colorCount = 0;
    std::string qualityGrade = "normal";
    int sequence = 0;
    std::string status = "1";
    std::string updateTime;
    std::string whatDay;
    // The subject's short key; sent as the snapshot's "category" when there is one.
    std::string category;
    // File names inside the folder; empty ones are left out of the answer.
    std::string jvg;
    std::string less;
    std::string di;
    std::string line;
};
GAME_RECORD(CatalogueEntry, code, cId, blockCount, colorCount, qualityGrade, sequence, status,
            updateTime, whatDay, category, jvg, less, di, line)

class Catalogue {
public:
    Catalogue() = default;
    // Reads folder/manifest.json; throws CatalogueError for a missing or bad manifest, an entry
    // without code or a unique cId, or a file name that leaves the folder. Entries whose files
    // are missing are left out and listed in Problems().
    static Catalogue Load(const std::filesystem::path& folder);

    // The `records` of the business package list for a client at data version `since`
    // (empty or "0": everything). fileBase is the address the file names are appended to.
    nlohmann::json PackageList(std::string_view since, std::string_view fileBase) const;
    nlohmann::json BannerList(std::string_view since) const;

    // Offers the picture as a daily picture from login day whatDay on.
    void SetDaily(std::string_view code, std::string_view whatDay);

    // The path of a served file, or nothing when the name is not one of the catalogue's.
    std::optional<std::filesystem::path> File(std::string_view name) const;

    const std::vector<CatalogueEntry>& Entries() const { return m_entries; }
    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    std::filesystem::path m_folder;
    std::vector<CatalogueEntry> m_entries;
    std::set<std::string, std::less<>> m_files;
    std::vector<std::string> m_problems;
    std::int64_t m_defaultVersion = 0;
};

}  // namespace sandbox
