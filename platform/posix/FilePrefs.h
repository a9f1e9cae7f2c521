#pragma once
// The preferences store kept as one JSON file (an object of key -> number or text), replaced
// atomically on every Save.

#include <memory>
#include <string>

#include "platform/api/Files.h"
#include "platform/api/Prefs.h"

namespace platform {

class FilePrefs final : public MemoryPrefs {
public:
    // Loads the file when it exists. A file that cannot be read or parsed is moved aside (see
    // KeepAsidePath) and the store starts empty; LoadProblem() then says what happened.
    FilePrefs(std::string path, std::unique_ptr<Files> files);

    // Writes the file when something changed; on failure the changes stay pending.
    bool Save() override;

    const std::string& Path() const { return m_path; }
    std::string LoadProblem() const override { return m_loadProblem; }
    const std::string& LastSaveError() const { return m_saveError; }

private:
    void Load();

    std::string m_path;
    std::unique_ptr<Files> m_files;
    std::string m_loadProblem;
    std::string m_saveError;
};

}  // namespace platform
