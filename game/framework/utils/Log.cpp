#include "game/framework/utils/Log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/utils/DateTime.h"

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "info";
    }
}

// The text without its rich-text colour tags ("<color=...>" and "</color>"), which only the
// game's own console renders.
std::string WithoutColorTags(std::string_view text) {
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, kClose.size()) == kClose) {
            at += kClose.size();
            continue;
        }
        if (text.substr(at, kOpen.size()) == kOpen) {
            const size_t end = text.find('>', at);
            if (end != std::string_view::npos) {
                at = end + 1;
                continue;
            }
        }
        out += text[at++];
    }
    return out;
}

// The log tells what the player did: like the save store it is the user's alone. The file is
// narrowed while still empty, before any line goes in (the standard library cannot create a
// file with a mode of its own).
void MakePrivateFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        std::ofstream(path, std::ios::app | std::ios::binary);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    ec);
}

}  // namespace

GameLog& GameLog::Current() {
    engine::World& world = engine::World::Current();
    if (GameLog* log = world.FindService<GameLog>()) {
        return *log;
    }
    GameLog& log = world.Service<GameLog>();
    // The engine's own error lines (a component that threw) belong in the same log. The sink
    // is newer than the log, so the World frees it first.
    world.Service<engine::ErrorSink>().write = [&log](std::string_view text) {
        log.Error("[engine] " + std::string(text));
    };
    return log;
}

void GameLog::Write(LogLevel level, std::string_view text) {
    if (capture) {
        captured.push_back({level, std::string(text)});
    }
    if (!echoToStdout && !writeToFile) {
        return;
    }
    std::string cut;
    if (text.size() > maxLineChars) {
        // Cut on a character boundary: the text is UTF-8.
        std::size_t keep = maxLineChars;
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        cut = std::string(text.substr(0, keep)) + "…(" + std::to_string(text.size() - keep) +
              " more bytes)";
        text = cut;
    }
    std::string head = DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss.fff");
    head += " [";
    head += LevelName(level);
    head += "] ";
    if (echoToStdout) {
        const std::string line = head + std::string(text) + '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (writeToFile) {
        WriteFile(head + WithoutColorTags(text) + '\n');
    }
}

void GameLog::WriteFile(const std::string& line) {
    std::string path = engine::AppPaths::Current().dataDirectory + "/game.log";
    if (path != m_filePath) {
        // The data directory moved (tests point it elsewhere): follow it.
        m_file.close();
        m_filePath = path;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        MakePrivateFile(path);
        m_file.open(path, std::ios::app | std::ios::binary);
        m_fileFailed = !m_file.is_open();
        m_fileBytes = std::filesystem::file_size(path, ec);
        if (ec) {
            m_fileBytes = 0;
        }
    }
    if (m_fileFailed) {
        return;
    }
    if (m_fileBytes > 0 && m_fileBytes + line.size() > maxFileBytes) {
        // Keep one older file: the log of a long session must not fill the phone.
        m_file.close();
        std::error_code ec;
        std::filesystem::rename(m_filePath, m_filePath + ".1", ec);
        MakePrivateFile(m_filePath);
        m_file.open(m_filePath, std::ios::app | std::ios::binary);
        m_fileFailed = !m_file.is_open();
        m_fileBytes = 0;
        if (m_fileFailed) {
            return;
        }
    }
    m_fileBytes += line.size();
    m_file.write(line.data(), static_cast<std::streamsize>(line.size()));
    m_file.flush();
}
