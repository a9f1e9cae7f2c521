#include "platform/posix/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {
namespace {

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
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

bool WriteAll(const PosixFiles::WriteCall& write, int fd, std::string_view data, int& err) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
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

}  // namespace

PosixFiles::PosixFiles() : m_write(&::write) {}

PosixFiles::PosixFiles(WriteCall write) : m_write(write ? std::move(write) : WriteCall(&::write)) {}

FileRead PosixFiles::Read(const std::string& path) {
    FileRead result;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            result.status = FileRead::Status::Missing;
        } else {
            result.status = FileRead::Status::Failed;
            result.error = ErrorText("cannot open", path, errno);
        }
        return result;
    }
    struct stat st {};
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

FileWrite PosixFiles::WriteAtomically(const std::string& path, std::string_view data) {
    FileWrite result;
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        result.error = "cannot create " + folder.string() + ": " + ec.message();
        return result;
    }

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

}  // namespace platform
