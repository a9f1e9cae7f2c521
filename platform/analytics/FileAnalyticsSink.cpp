#include <fstream>

#include "platform/analytics/AnalyticsSinks.h"

namespace platform {

void FileAnalyticsSink::Write(const std::string& jsonLine) {
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    if (out) {
        out << jsonLine << '\n';
    }
}

}  // namespace platform
