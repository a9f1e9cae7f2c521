#pragma once
// A fresh World with its data directory in a new temporary folder, durable files, and
// recording stand-ins for the server API, the analytics facade and the reward bridge, which
// hear the save store's events as the boot attaches them in the game.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/analytics/CAnalytics.h"
#include "game/economy/CZelmor.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/StoreBackend.h"
#include "platform/posix/PosixFiles.h"
#include "tests/support/DataDirectory.h"

// The overrides record and do not call the base class. Uploads keep their order of arrival as
// pairs of content index and text.
struct RecordingNetwork : NetworkManager {
    std::vector<std::pair<int, std::string>> uploads;
    int milestoneRequests = 0;
    void SetUserContentInfo(int contentIndex, const std::string& content) override {
        uploads.emplace_back(contentIndex, content);
    }
    void GetTimesAddEightieth() override { ++milestoneRequests; }
};

struct RecordingAnalytics : CAnalytics {
    int loadingDays = 0;
    void OnLoadingDays() override { ++loadingDays; }
};

struct RecordingZelmor : CZelmor {
    int retentionReports = 0;

protected:
    void ReportRetention() override { ++retentionReports; }
};

class PersistenceTest : public ::testing::Test {
protected:
    PersistenceTest() {
        m_dir = test_support::FreshDataDirectory("persistence_");

        auto network = std::make_unique<RecordingNetwork>();
        net = network.get();
        NetworkManager::Install(std::move(network));
        auto analyticsStandIn = std::make_unique<RecordingAnalytics>();
        analytics = analyticsStandIn.get();
        CAnalytics::Install(std::move(analyticsStandIn));
        auto zelmorStandIn = std::make_unique<RecordingZelmor>();
        zelmor = zelmorStandIn.get();
        CZelmor::Install(std::move(zelmorStandIn));
        NetworkManager::ListenToSaveStore();
        CAnalytics::ListenToSaveStore();
        CZelmor::ListenToGameEvents();

        SetServerDate(DateTime(2023, 4, 7, 10, 0, 0));
    }
    // The body runs before the members are destroyed, so the folder goes while the world still
    // exists.
    ~PersistenceTest() override { std::filesystem::remove_all(m_dir); }

    // The server clock reads `date` from now on.
    static void SetServerDate(DateTime date) {
        // Pairs the date with the engine's present time, so a current world is needed when this is
        // called.
        Tools::SetServerClock(date, engine::Time::Current().time);
    }

    std::string GameDbFile(const std::string& name) const {
        return (m_dir / "gamedb" / name).string();
    }

    static std::string ReadRaw(const std::string& path) {
        // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty
        // string, so a test that must tell missing from empty has to check existence itself.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteRaw(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Replaces any earlier content; the temporary stream closes at the end of the statement,
        // so the bytes are written out before the function returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Declared first, so it exists before the constructor body uses the engine clock and is
    // destroyed after the other members.
    engine::World world;
    std::filesystem::path m_dir;
    RecordingNetwork* net = nullptr;
    RecordingAnalytics* analytics = nullptr;
    RecordingZelmor* zelmor = nullptr;
};
