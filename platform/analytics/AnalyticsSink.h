#pragma once
// Where analytics records end up. The game hands over each user attribute batch, funnel event
// and attribution milestone as one JSON object; a sink may keep, write or drop it. Nothing is
// sent to any outside service.

#include <string>
#include <vector>

namespace platform {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // One record as compact JSON text (an object with a "kind" member).
    virtual void Write(const std::string& jsonLine) = 0;
};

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
