#pragma once
// The application log: one line per call at info, warning or error level, to stdout and to
// "game.log" in the data directory (mode 0600, colour tags left out). Lines longer than
// maxLineChars are cut (whole answers are logged in places), and past maxFileBytes the file
// moves to "game.log.1" (replacing the older one) and a new one starts. It belongs to the
// current World; tests capture its lines, uncut.

#include <cstddef>
#include <cstdint>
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
    std::size_t maxLineChars = 4000;
    std::uintmax_t maxFileBytes = 4u << 20;
    // When set, every line is also kept in `captured` (see LogCapture).
    bool capture = false;
    std::vector<LogLine> captured;

private:
    void WriteFile(const std::string& line);

    std::ofstream m_file;
    std::string m_filePath;
    std::uintmax_t m_fileBytes = 0;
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
