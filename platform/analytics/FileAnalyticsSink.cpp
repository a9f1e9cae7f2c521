#include <fcntl.h>
#include <unistd.h>

#include "platform/analytics/AnalyticsSinks.h"

namespace platform {

void FileAnalyticsSink::Write(const std::string& jsonLine) {
    // The records say what the player did: the file is the user's alone, like the saves.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    const std::string line = jsonLine + '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace platform
