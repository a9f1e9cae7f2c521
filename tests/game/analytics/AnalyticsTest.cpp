// What the analytics facade and the funnel events hand to the sink.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/AppPaths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "platform/analytics/AnalyticsSinks.h"

namespace {

struct RecordingNetwork : NetworkManager {
    std::vector<std::pair<int, std::string>> uploads;
    void SetUserContentInfo(int contentIndex, const std::string& content) override {
        uploads.emplace_back(contentIndex, content);
    }
};

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        CAnalytics::SetSink(&sink);
        auto standIn = std::make_unique<RecordingNetwork>();
        network = standIn.get();
        NetworkManager::Install(std::move(standIn));
        NetworkManager::ListenToSaveStore();  // as the boot attaches it in the game
        // Ties 10:00:00 to the engine's present time. No test here runs a frame, so the clock
        // still reads exactly that when attributes are written.
        Tools::SetServerClock(DateTime(2023, 4, 7, 10, 0, 0), engine::Time::Current().time);
    }

    // Parses each line afresh, oldest first. The ordered JSON type keeps keys as they were
    // written; the plain one would sort them and hide a change of order from the dump comparisons.
    std::vector<nlohmann::ordered_json> Records() const {
        std::vector<nlohmann::ordered_json> out;
        for (const std::string& line : sink.lines()) {
            out.push_back(nlohmann::ordered_json::parse(line));
        }
        return out;
    }

    engine::World world;
    platform::RecordingAnalyticsSink sink;
    RecordingNetwork* network = nullptr;
    CAnalytics analytics;
};

TEST_F(AnalyticsTest, FunnelEventsCarryTheirFieldsAndParametersInOrder) {
    MD::reward_error("timeout", "bubble", 12);
    MD::withdrawal_account(3, 0.5f);
    MD::fcm_smrz_cancel();
    const auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].dump(),
              R"({"kind":"event","type":0,"page":"all","action":"reward_error","content":"window",)"
              R"("params":{"error_code":"timeout","position":"bubble","level_id":12}})");
    EXPECT_EQ(records[1]["content"], "content");
    // The amount 0.5 has an exact binary form, so widening the float cannot add stray digits to
    // the text.
    EXPECT_EQ(records[1]["params"].dump(), R"({"levelid":3,"money":0.5})");
    EXPECT_EQ(records[2]["type"], 1);
    EXPECT_EQ(records[2]["page"], "mainpage");
}

TEST_F(AnalyticsTest, AttributesGoOutInBatchesAndLastLoginWaitsForTheNext) {
    // Only queues its attribute. The next write sends it together with channel2 in one record,
    // with last_login first because it was queued first.
    analytics.LastLogin();
    EXPECT_TRUE(sink.lines().empty());
    analytics.WriteSingleAttrib("channel2", "vivo");
    analytics.SendUserDay();
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["attributes"].dump(),
              R"({"last_login":"2023-04-07 10:00:00","channel2":"vivo"})");
    EXPECT_EQ(records[1]["attributes"]["daylink"], 0);  // no user record
    EXPECT_EQ(records[1]["attributes"]["logintime"], "2023-04-07 10:00:00");
    // Sending empties the queue, so an attribute does not go out again with a later batch.
    EXPECT_TRUE(analytics.tqUserDataDict.empty());
}

TEST_F(AnalyticsTest, MilestoneTablesPickTheirEvents) {
    // The pairs sit on both sides of the gaps: 10 and 12 have events but 11 has none, and 200 has
    // one while 201 does not. A count without an event gives an empty name.
    const std::pair<int, const char*> rewards[] = {{1, "reward1"},   {10, "reward10"},   {11, ""},
                                                   {12, "reward12"}, {200, "reward200"}, {201, ""}};
    for (const auto& [count, name] : rewards) {
        EXPECT_EQ(CAnalytics::RewardNumEvent(count), name) << count;
    }
    const std::pair<int, const char*> levels[] = {
        {10, "level_10"}, {15, ""}, {90, "level_90"}, {110, ""}, {140, "level_140"}, {150, ""}};
    for (const auto& [level, name] : levels) {
        EXPECT_EQ(CAnalytics::UserLevelEvent(level), name) << level;
    }
    EXPECT_EQ(CAnalytics::RewardClickEvent(30), "reward_click30");
    EXPECT_EQ(CAnalytics::RewardClickEvent(25), "");
    EXPECT_TRUE(CAnalytics::IsWithdrawMilestone(15));
    EXPECT_FALSE(CAnalytics::IsWithdrawMilestone(11));
}

TEST_F(AnalyticsTest, LifetimeValueReportsEveryPointPassedOnce) {
    ASSERT_EQ(analytics.points.size(), 36u);
    EXPECT_EQ(analytics.eventNames.front(), "ltv0.1");
    EXPECT_EQ(analytics.eventNames[20], "ltv2.5");
    EXPECT_EQ(analytics.eventNames.back(), "ltv≥10.0");

    UserGameContentTwo& two = PlayerDataMgr::Instance().m_UserGameContentTwo;
    // Still below the first point, 0.1, so nothing is sent.
    analytics.OnLogAdjustLTV(0.05);
    EXPECT_TRUE(sink.lines().empty());
    // The argument is a running total, not an amount to add: 0.05 and 0.35 added up would have
    // reached the 0.4 point as well.
    analytics.OnLogAdjustLTV(0.35);
    // The doubles are compared exactly, so the points must equal these literals. Building them by
    // repeatedly adding 0.1 would give 0.30000000000000004 for the third.
    EXPECT_EQ(analytics.pointsHasLog, (std::vector<double>{0.1, 0.2, 0.3}));
    // The highest point reported is stored in the player's record, and later calls report only
    // points above it.
    EXPECT_DOUBLE_EQ(two.userCurLogLtv, 0.3);
    // Three points passed in one call cause one upload, not three.
    ASSERT_EQ(network->uploads.size(), 1u);
    EXPECT_EQ(network->uploads[0].first, 2);

    analytics.OnLogAdjustLTV(0.35);  // nothing new
    EXPECT_TRUE(analytics.pointsHasLog.empty());
    EXPECT_EQ(network->uploads.size(), 1u);
    analytics.OnLogAdjustLTV(2.6);
    // pointsHasLog covers the latest call alone: from 0.4, the first point above the stored 0.3,
    // to 2.5, the last one not above 2.6.
    EXPECT_DOUBLE_EQ(analytics.pointsHasLog.front(), 0.4);
    EXPECT_DOUBLE_EQ(analytics.pointsHasLog.back(), 2.5);
    EXPECT_EQ(Records().back()["event"], "ltv2.5");
}

TEST(FileAnalyticsSink, AppendsOneLinePerRecord) {
    // The process id keeps test runs going on at the same time out of each other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("analytics_" + std::to_string(::getpid()) + ".log");
    // The sink appends, so lines left by an earlier process with the same id would spoil the
    // count.
    std::filesystem::remove(path);
    {
        // The inner block ends the sink and its world before the file is read back.
        engine::World world;
        platform::FileAnalyticsSink sink(path.string());
        CAnalytics::SetSink(&sink);
        MD::click_all("home");
        MD::login_complete(1);
    }
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    // The mask leaves just the nine permission bits, which must allow reading and writing to the
    // owner and nothing to group or others.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["action"], "click_all");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["login_first"], 1);
    std::filesystem::remove(path);
}

}  // namespace
