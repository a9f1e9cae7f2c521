#pragma once
// A World on the headless host with its own assets folder (the packed atlases of the build
// stay reachable), an image decoder and a quiet log the test reads.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/framework/resources/ResourcesLoader.h"
#include "game/framework/utils/Log.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"
#include "tests/engine/assets/AssetTestFiles.h"

class ResourcesFixture : public ::testing::Test {
protected:
    ResourcesFixture() {
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        engine::AssetRoots& roots = engine::AssetRoots::Current();
        roots.SetAssetsDirectory(files.root());
        roots.atlasDirectory = engine::AssetRoots::DefaultAtlasDirectory();
        engine::AssetStore::Current().SetImageCodec(&codec);
    }

    bool Logged(LogLevel level, const std::string& text) const {
        for (const std::string& line : log.Texts(level)) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }

    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    LogCapture log;
    assettest::TempAssets files;
    platform::StdImageCodec codec;
    ResourcesLoader& loader = *ResourcesLoader::Instance();
    engine::AssetStore& store = engine::AssetStore::Current();
};
