#pragma once
// A fresh World on the headless host with its data directory in a temporary folder, a user
// record, the curl client installed in the transport, an analytics recorder and captured logs.
// The server API hears of the save store's records as the boot arranges it in the game.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/analytics/CAnalytics.h"
#include "game/coloring/DerivedPictureCache.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "platform/analytics/AnalyticsSinks.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/DataDirectory.h"

// MD5 (lower-case hex) and Base64 straight from OpenSSL, to check the code under test.
std::string OpenSslMd5(const std::string& text);
std::string OpenSslBase64(const std::string& text);

class NetTest : public ::testing::Test {
protected:
    NetTest() {
        m_dir = test_support::FreshDataDirectory("net_");
        StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
        tbl_db::CreateDBForder();
        UserData::SetInstance(std::make_unique<UserData>());
        CWebRequest::InstallHttpClient(&client);
        CAnalytics::SetSink(&analytics);
        NetworkManager::ListenToSaveStore();
    }
    ~NetTest() override {
        CWebRequest::InstallHttpClient(nullptr);
        // Derived picture files are written by a worker: it finishes before their folder goes.
        if (auto* cache = engine::World::Current().FindService<DerivedPictureCache>()) {
            cache->WaitIdle();
        }
        std::filesystem::remove_all(m_dir);
    }

    CWebRequest& web() { return *CWebRequest::Instance(); }
    UserData& user() { return *UserData::Instance(); }

    // Runs frames until the condition holds (bounded); waits for socket activity in between.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            host.RunFrames(1);
            client.WaitForActivity(5);
        }
        return done();
    }

    // Starts the routine on the transport and runs it to its end.
    void Run(engine::Routine routine) {
        const engine::RoutineHandle handle = web().StartCoroutine(std::move(routine));
        ASSERT_TRUE(RunUntil([&] { return handle.IsDone(); }));
    }

    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    platform::CurlHttpClient client;
    platform::RecordingAnalyticsSink analytics;
    LogCapture log;
    std::filesystem::path m_dir;
};
