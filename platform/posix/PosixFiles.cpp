/*
 * Implements whole-file reading, durable replacement, mapping and small path queries directly on
 * POSIX calls. Failures come back as a status, an empty result or false, with errno turned into
 * text where the result has room for it. Descriptors are held by a small owner class that closes
 * them on early returns, and mapped files are handed out as view objects that unmap themselves.
 * Only the write path goes through the replaceable m_write; the other operations call the system
 * directly.
 */
#include "platform/posix/PosixFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// Takes the error number as an argument, so a caller can save errno before cleanup calls overwrite
// it.
std::string ErrorText(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Close reports errors of delayed writes, so the write path checks it.
    int Close() {
        int rc = ::close(m_fd);
        // Forgets the descriptor even when close failed, so the destructor does not close the same
        // number a second time.
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

// Repeats the call until all bytes are taken, because one write may accept fewer than asked. With
// 10 bytes and a first result of 4, p moves on by 4 and 6 are left. Empty data succeeds without a
// call.
bool WriteAll(const PosixFiles::WriteCall& write, int fd, std::string_view data, int& err) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written; the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Owns one mapping and unmaps it with the size it was made with. Spans from Bytes() are valid only
// while this object lives.
class MappedFile final : public FileView {
public:
    MappedFile(void* address, std::size_t size) : m_address(address), m_size(size) {}
    ~MappedFile() override {
        if (m_address != nullptr) {
            ::munmap(m_address, m_size);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    std::span<const std::uint8_t> Bytes() const override {
        return {static_cast<const std::uint8_t*>(m_address), m_size};
    }

private:
    void* m_address;
    std::size_t m_size;
};

// An empty file maps to nothing, so its view holds no mapping.
class EmptyFile final : public FileView {
public:
    std::span<const std::uint8_t> Bytes() const override { return {}; }
};

}  // namespace

PosixFiles::PosixFiles() : m_write(&::write) {}

// An empty function is replaced by ::write, since calling an empty std::function throws.
PosixFiles::PosixFiles(WriteCall write) : m_write(write ? std::move(write) : WriteCall(&::write)) {}

FileRead PosixFiles::Read(const std::string& path) {
    FileRead result;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Only a path that does not exist counts as Missing; a refused permission, for example, is
        // Failed, which lets callers tell a first start from a real problem.
        if (errno == ENOENT) {
            result.status = FileRead::Status::Missing;
        } else {
            result.status = FileRead::Status::Failed;
            result.error = ErrorText("cannot open", path, errno);
        }
        return result;
    }
    struct stat st {};
    // Opening a directory read-only succeeds, so it is recognised here and reported with a clear
    // error.
    if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) {
        result.status = FileRead::Status::Failed;
        result.error = ErrorText("cannot read", path, EISDIR);
        return result;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.status = FileRead::Status::Failed;
            result.error = ErrorText("cannot read", path, errno);
            // Drops what was read before the error, so a failed result carries no partial content.
            result.data.clear();
            return result;
        }
        if (n == 0) {
            break;
        }
        result.data.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = FileRead::Status::Ok;
    return result;
}

// The order matters: write the temporary file, sync it, close it, then rename. Renaming before the
// sync could leave the new name pointing at incomplete data after a power loss.
FileWrite PosixFiles::WriteAtomically(const std::string& path, std::string_view data) {
    FileWrite result;
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    // A bare file name such as "prefs.json" has no parent path; the current folder is then the one
    // to create and sync.
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        result.error = "cannot create " + folder.string() + ": " + ec.message();
        return result;
    }

    // Next to the target, because rename replaces a file atomically only within one file system.
    const std::string temp = path + ".tmp";
    int err = 0;
    {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            result.error = ErrorText("cannot create", temp, errno);
            return result;
        }
        bool ok = WriteAll(m_write, fd.get(), data, err);
        if (ok && ::fsync(fd.get()) != 0) {
            // Saved at once, since the unlink below may change errno.
            err = errno;
            ok = false;
        }
        if (ok && fd.Close() != 0) {
            err = errno;
            ok = false;
        }
        if (!ok) {
            ::unlink(temp.c_str());
            result.error = ErrorText("cannot write", temp, err);
            return result;
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        result.error = ErrorText("cannot replace", path, err);
        return result;
    }
    // The new content is in place; syncing the folder makes the rename itself durable. A
    // failure here is not reported as a failed write: the file already holds the new record.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    result.ok = true;
    return result;
}

bool PosixFiles::Rename(const std::string& path, const std::string& newPath) {
    return ::rename(path.c_str(), newPath.c_str()) == 0;
}

bool PosixFiles::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Gives a stamp for regular files only. The time is one number in nanoseconds: 5 s and 250 ns
// become 5000000250.
std::optional<FileStamp> PosixFiles::Stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::unique_ptr<FileView> PosixFiles::Map(const std::string& path) {
    // The descriptor closes when Map returns; the mapping stays valid without it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file gets its own view and null keeps meaning
    // failure.
    if (size == 0) {
        return std::make_unique<EmptyFile>();
    }
    // Populated up front: the caller reads every page at once anyway.
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
    if (address == MAP_FAILED) {
        return nullptr;
    }
    return std::make_unique<MappedFile>(address, size);
}

bool PosixFiles::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

}  // namespace platform
