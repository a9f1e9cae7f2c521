#pragma once
// The file store and the preferences store the game's records go through. The app installs its
// platform's stores into the World at start; without them the save store falls back to portable
// whole-file replacement and the preferences live in memory for the run. Every Save of the
// preferences is reported to PendingSaves, so a failed one is tried again and told.

#include <memory>
#include <string>

#include "platform/api/Files.h"
#include "platform/api/Prefs.h"

// The installed preferences as the game sees them: every call goes through, and the outcome
// of each Save is reported to PendingSaves.
class ReportingPrefs final : public platform::Prefs {
public:
    explicit ReportingPrefs(platform::Prefs& store) : m_store(store) {}

    std::string GetString(const std::string& key,
                          const std::string& defaultValue = "") const override {
        return m_store.GetString(key, defaultValue);
    }
    int GetInt(const std::string& key, int defaultValue = 0) const override {
        return m_store.GetInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override {
        return m_store.GetFloat(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        m_store.SetString(key, value);
    }
    void SetInt(const std::string& key, int value) override { m_store.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { m_store.SetFloat(key, value); }
    bool HasKey(const std::string& key) const override { return m_store.HasKey(key); }
    void DeleteKey(const std::string& key) override { m_store.DeleteKey(key); }
    bool Save() override;
    std::string LoadProblem() const override { return m_store.LoadProblem(); }

private:
    platform::Prefs& m_store;
};

struct StoreBackend {
    std::unique_ptr<platform::Files> files;
    std::unique_ptr<platform::Prefs> prefs;
    // Wraps `prefs`; made again whenever other preferences are installed.
    std::unique_ptr<ReportingPrefs> reporting;

    static StoreBackend& Current();

    static platform::Files& Files();
    // The installed preferences, their saves reported (see ReportingPrefs).
    static platform::Prefs& Prefs();

    // The novice hints' preferences: true while the key is absent, and every read writes it
    // ("true"), so the answer is true at the first read of an installation only.
    static bool FirstRead(const std::string& key);

    static void InstallFiles(std::unique_ptr<platform::Files> files);
    // A store whose file could not be loaded starts with the defaults; the log says why.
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
