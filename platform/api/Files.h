#pragma once
// Whole-file access for the local records: read a file, replace it in one step, keep a damaged
// file aside. Paths are plain filesystem paths (no "file://" prefix).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

struct FileRead {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    std::string data;   // the bytes when Ok
    std::string error;  // why when Failed
};

struct FileWrite {
    bool ok = false;
    std::string error;  // why when not ok
};

// What identifies one version of a file without reading it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;  // on the store's own clock

    bool operator==(const FileStamp&) const = default;
};

// A whole file's bytes, read-only, for as long as the object lives (mapped where the platform
// can, else held in memory).
class FileView {
public:
    virtual ~FileView() = default;
    virtual std::span<const std::uint8_t> Bytes() const = 0;
};

class Files {
public:
    virtual ~Files() = default;

    virtual FileRead Read(const std::string& path) = 0;

    // Replaces the file so that a crash or a full disk at any moment leaves either the old or
    // the new content, never a part of it. Creates missing folders.
    virtual FileWrite WriteAtomically(const std::string& path, std::string_view data) = 0;

    // Moves the file to newPath, replacing what is there; false when it could not.
    virtual bool Rename(const std::string& path, const std::string& newPath) = 0;

    virtual bool Exists(const std::string& path) = 0;

    // Size and modification time of a regular file; empty when it is missing or the store
    // cannot tell (then nothing may be keyed to its version).
    virtual std::optional<FileStamp> Stamp(const std::string& path);

    // The whole file; null when it is missing or unreadable. By default a Read held in memory.
    virtual std::unique_ptr<FileView> Map(const std::string& path);

    // Deletes the file; false when it was not there or could not be deleted.
    virtual bool Remove(const std::string& path);
};

inline std::optional<FileStamp> Files::Stamp(const std::string&) {
    return std::nullopt;
}

inline std::unique_ptr<FileView> Files::Map(const std::string& path) {
    class Held final : public FileView {
    public:
        explicit Held(std::string data) : m_data(std::move(data)) {}
        std::span<const std::uint8_t> Bytes() const override {
            return {reinterpret_cast<const std::uint8_t*>(m_data.data()), m_data.size()};
        }

    private:
        std::string m_data;
    };
    FileRead read = Read(path);
    if (read.status != FileRead::Status::Ok) {
        return nullptr;
    }
    return std::make_unique<Held>(std::move(read.data));
}

inline bool Files::Remove(const std::string&) {
    return false;
}

// Where a damaged file is kept: "<path>.bad", or "<path>.bad.N" with the first free N, so an
// earlier damaged copy is not replaced either.
inline std::string KeepAsidePath(Files& files, const std::string& path) {
    std::string candidate = path + ".bad";
    for (int n = 1; files.Exists(candidate); ++n) {
        candidate = path + ".bad." + std::to_string(n);
    }
    return candidate;
}

}  // namespace platform
