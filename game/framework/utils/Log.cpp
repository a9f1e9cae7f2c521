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
    std::string line = DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss.fff");
    line += " [";
    line += LevelName(level);
    line += "] ";
    line += text;
    line += '\n';
    if (echoToStdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (writeToFile) {
        WriteFile(line);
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
        m_file.open(path, std::ios::app | std::ios::binary);
        m_fileFailed = !m_file.is_open();
    }
    if (m_fileFailed) {
        return;
    }
    m_file.write(line.data(), static_cast<std::streamsize>(line.size()));
    m_file.flush();
}
