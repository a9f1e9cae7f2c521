/*
 * Fills the in-memory preferences from one JSON file during construction and writes them all back
 * on Save. Load puts values into the base class through MutableValues; Save reads them through
 * Values and skips the write while nothing is dirty. Read and write problems are kept as text for
 * the caller to ask for.
 */
#include "platform/posix/FilePrefs.h"
#include "platform/api/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>

namespace platform {

FilePrefs::FilePrefs(std::string path, std::unique_ptr<Files> files)
    : m_path(std::move(path)), m_files(std::move(files)) {
    Load();
}

void FilePrefs::Load() {
    FileRead read = m_files->Read(m_path);
    if (read.status == FileRead::Status::Missing) {
        return;
    }
    std::string problem;
    if (read.status == FileRead::Status::Failed) {
        problem = read.error;
    } else {
        // With exceptions turned off, the parser answers a syntax error with a discarded value,
        // the same value used here for text that is not given to it.
        nlohmann::json doc = platform::JsonNestingWithin(read.data)
                                 ? nlohmann::json::parse(read.data, nullptr, false)
                                 : nlohmann::json(nlohmann::json::value_t::discarded);
        if (doc.is_discarded() || !doc.is_object()) {
            problem = "not a JSON object";
        } else {
            auto& values = MutableValues();
            for (const auto& [key, value] : doc.items()) {
                // A whole number stays an int only within 32 bits: 2147483647 does, while
                // 2147483648 goes on to the float branch.
                if (value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                    value.get<long long>() <= INT32_MAX) {
                    values[key] = value.get<int>();
                } else if (value.is_number()) {
                    values[key] = value.get<float>();
                } else if (value.is_string()) {
                    values[key] = value.get<std::string>();
                } else {
                    problem = "unsupported value for key " + key;
                    // One unsupported value, such as true, null or a list, drops the keys already
                    // taken, so the store is not left half loaded.
                    values.clear();
                    break;
                }
            }
        }
    }
    if (!problem.empty()) {
        std::string aside = KeepAsidePath(*m_files, m_path);
        m_files->Rename(m_path, aside);
        m_loadProblem = m_path + ": " + problem + "; kept as " + aside;
    }
}

bool FilePrefs::Save() {
    if (!IsDirty()) {
        return true;
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : Values()) {
        std::visit([&doc, &key = key](const auto& v) { doc[key] = v; }, value);
    }
    FileWrite written = m_files->WriteAtomically(m_path, doc.dump());
    if (!written.ok) {
        m_saveError = written.error;
        return false;
    }
    m_saveError.clear();
    // Reached only after a successful write, so a failed Save is tried again by the next call.
    SetDirty(false);
    return true;
}

}  // namespace platform
