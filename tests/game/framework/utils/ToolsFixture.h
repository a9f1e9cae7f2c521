#pragma once
// A fresh World whose data directory is a new temporary folder and whose log lines are kept
// (and not echoed), for tests of the utilities.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/core/World.h"
#include "game/framework/utils/Log.h"

class ToolsFixture : public testing::Test {
protected:
    ToolsFixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "colorgame-utils-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
        }
        dataDir = pattern;
        engine::AppPaths::Current().dataDirectory = dataDir;
        GameLog::Current().echoToStdout = false;
    }
    ~ToolsFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    engine::World world;
    std::string dataDir;
    LogCapture log;
};
