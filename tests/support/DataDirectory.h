#pragma once
// Shared test set-up: the helpers several test folders use to give each test a World of its own
// with real files in a fresh temporary folder. Header-only, so fixtures that other folders'
// tests include need no extra link.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AppPaths.h"
#include "game/framework/utils/Log.h"
#include "game/persistence/StoreBackend.h"
#include "platform/posix/PosixFiles.h"

namespace test_support {

// Makes an empty folder <temp>/<prefix><pid>_<running test's name> the current World's data
// directory and keeps the game log off stdout and out of files; the save store keeps the file
// backend it has. Returns the folder; the caller removes it at the end.
inline std::filesystem::path EmptyDataDirectory(const std::string& prefix) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::AppPaths::Current().dataDirectory = dir.string();
    GameLog::Current().echoToStdout = false;
    GameLog::Current().writeToFile = false;
    return dir;
}

// EmptyDataDirectory, and the save store writes real files there.
inline std::filesystem::path FreshDataDirectory(const std::string& prefix) {
    const std::filesystem::path dir = EmptyDataDirectory(prefix);
    StoreBackend::InstallFiles(std::make_unique<platform::PosixFiles>());
    return dir;
}

}  // namespace test_support
