#pragma once
// POSIX backend of the platform: files of the data directory written durably, the
// preferences store kept as one file there, and SIGTERM / SIGINT as an orderly quit.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include "platform/api/Files.h"

namespace platform {

// Writes through a temporary file in the same folder, synced before it is renamed over the
// old one, then syncs the folder so the rename itself survives a power loss. New files are
// private to the user (mode 0600): records hold the login token.
class PosixFiles final : public Files {
public:
    FileRead Read(const std::string& path) override;
    FileWrite WriteAtomically(const std::string& path, std::string_view data) override;
    bool Rename(const std::string& path, const std::string& newPath) override;
    bool Exists(const std::string& path) override;
    std::optional<FileStamp> Stamp(const std::string& path) override;
    // Memory-mapped, read-only and private.
    std::unique_ptr<FileView> Map(const std::string& path) override;
    bool Remove(const std::string& path) override;
};

}  // namespace platform
