#pragma once
// A fresh World on the headless host with its data directory in a temporary folder, a user
// record, the curl client installed in the transport, an analytics recorder and captured logs.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/core/World.h"
#include "game/analytics/CAnalytics.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/posix/PosixFiles.h"

// MD5 straight from OpenSSL, to check signatures without the code under test.
inline std::string OpenSslMd5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

inline std::string OpenSslBase64(const std::string& text) {
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

class NetTest : public ::testing::Test {
protected:
    NetTest() {
        m_dir = std::filesystem::temp_directory_path() /
                ("net_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::AppPaths::Current().dataDirectory = m_dir.string();
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        StoreBackend::InstallFiles(std::make_unique<platform::PosixFiles>());
        StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
        tbl_db::CreateDBForder();
        UserData::SetInstance(std::make_unique<UserData>());
        CWebRequest::InstallHttpClient(&client);
        CAnalytics::SetSink(&analytics);
    }
    ~NetTest() override {
        CWebRequest::InstallHttpClient(nullptr);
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
    platform::HeadlessHost host;
    platform::CurlHttpClient client;
    platform::RecordingAnalyticsSink analytics;
    LogCapture log;
    std::filesystem::path m_dir;
};
