#pragma once
// The application log: one line per call at info, warning or error level, to stdout and to
// "game.log" in the data directory (mode 0600, colour tags left out). It belongs to the current
// World; tests capture its lines.

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class GameLog {
public:
    static GameLog& Current();

    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    bool echoToStdout = true;
    bool writeToFile = true;
    // When set, every line is also kept in `captured` (see LogCapture).
    bool capture = false;
    std::vector<LogLine> captured;

private:
    void WriteFile(const std::string& line);

    std::ofstream m_file;
    std::string m_filePath;
    bool m_fileFailed = false;
};

// Keeps the current World's log lines while it lives; tests read them from lines().
class LogCapture {
public:
    LogCapture() : m_log(GameLog::Current()) {
        m_log.capture = true;
        m_log.captured.clear();
    }
    ~LogCapture() { m_log.capture = false; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return m_log.captured; }
    // Texts of the lines at one level, in order.
    std::vector<std::string> Texts(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& line : m_log.captured) {
            if (line.level == level) {
                out.push_back(line.text);
            }
        }
        return out;
    }

private:
    GameLog& m_log;
};
