#pragma once
// The file store and the preferences store the game's records go through. The app installs its
// platform's stores into the World at start; without them the save store falls back to portable
// whole-file replacement and the preferences live in memory for the run.

#include <memory>
#include <string>

#include "platform/api/Files.h"
#include "platform/api/Prefs.h"

struct StoreBackend {
    std::unique_ptr<platform::Files> files;
    std::unique_ptr<platform::Prefs> prefs;

    static StoreBackend& Current();

    static platform::Files& Files();
    static platform::Prefs& Prefs();

    // The novice hints' preferences: true while the key is absent, and every read writes it
    // ("true"), so the answer is true at the first read of an installation only.
    static bool FirstRead(const std::string& key);

    static void InstallFiles(std::unique_ptr<platform::Files> files);
    static void InstallPrefs(std::unique_ptr<platform::Prefs> prefs);
};

// Standard-library files: a temporary file in the same folder renamed over the old one. A killed
// process never leaves a partial record, but without a platform sync a power loss may.
class PortableFiles final : public platform::Files {
public:
    platform::FileRead Read(const std::string& path) override;
    platform::FileWrite WriteAtomically(const std::string& path, std::string_view data) override;
    bool Rename(const std::string& path, const std::string& newPath) override;
    bool Exists(const std::string& path) override;
    std::optional<platform::FileStamp> Stamp(const std::string& path) override;
    std::unique_ptr<platform::FileView> Map(const std::string& path) override;
    bool Remove(const std::string& path) override;
};
