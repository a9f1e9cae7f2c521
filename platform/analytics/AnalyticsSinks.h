#pragma once
// The analytics sinks of the hosts: the headless recorder and the desktop's log file.
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include <string>
#include <vector>

#include "platform/api/AnalyticsSink.h"

namespace platform {

// Keeps every record in memory (headless host, tests).
class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    void Write(const std::string& jsonLine) override { m_lines.push_back(jsonLine); }
    const std::vector<std::string>& lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

// Appends one line per record to a file (the desktop host's analytics.log in the data
// directory). A write that fails is dropped: analytics never disturbs the game.
class FileAnalyticsSink final : public AnalyticsSink {
public:
    explicit FileAnalyticsSink(std::string path) : m_path(std::move(path)) {}
    // The desktop host's file: analytics.log in the data directory.
    static std::string PathIn(const std::string& dataDirectory) {
        return dataDirectory + "/analytics.log";
    }
    void Write(const std::string& jsonLine) override;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace platform
