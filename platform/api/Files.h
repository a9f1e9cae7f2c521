#pragma once
// Whole-file access for the local records: read a file, replace it in one step, keep a damaged
// file aside. Paths are plain filesystem paths (no "file://" prefix).

#include <string>
#include <string_view>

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
};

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
