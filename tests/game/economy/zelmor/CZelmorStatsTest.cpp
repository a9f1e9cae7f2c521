/*
 * Follows the counters and reports that the bridge derives from each eCPM: how often it passed a
 * threshold, the rules tied to the number of rewarded videos, the attribution code and the upload
 * of the device ID. Most of the state lives in the user record returned by Two(), and recordSaves
 * shows when that record was written. Config values choose the thresholds, so each test sets them
 * before the call, and calls on one record add up.
 */
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/net/NetTips.h"
#include "game/persistence/UserData.h"
#include "tests/game/economy/zelmor/ZelmorFixture.h"

namespace {

struct CZelmorStatsTest : ZelmorTest {};

TEST_F(CZelmorStatsTest, HighECPMCountersAndWhenTheyAreSaved) {
    config->ecpmD = 8;
    config->ecpmK = 12;
    struct Case {
        double ecpm;
        std::vector<int> counts;  // 5, 6, 10, 15, 20, D, K after the call
        bool saved;
    };
    // The counts add up from case to case and the thresholds are inclusive: 12 raises 5, 6, 10, D
    // and K by one and leaves 15 and 20 alone.
    const std::vector<Case> cases{
        {0.0, {0, 0, 0, 0, 0, 0, 0}, false}, {4.99, {0, 0, 0, 0, 0, 0, 0}, false},
        {5.0, {1, 0, 0, 0, 0, 0, 0}, true},  {-3.0, {1, 0, 0, 0, 0, 0, 0}, false},
        {6.0, {2, 1, 0, 0, 0, 0, 0}, true},  {8.0, {3, 2, 0, 0, 0, 1, 0}, true},
        {12.0, {4, 3, 1, 0, 0, 2, 1}, true}, {20.0, {5, 4, 2, 1, 1, 3, 2}, true},
    };
    for (const Case& c : cases) {
        // Emptied for each call, so that saved speaks of this eCPM and not of an earlier one.
        recordSaves.clear();
        zelmor->SetEcpmMoreTimes(c.ecpm);
        const UserGameContentTwo& two = Two();
        const std::vector<int> counts{two.ecpmMore5,  two.ecpmMore6, two.ecpmMore10, two.ecpmMore15,
                                      two.ecpmMore20, two.ecpmMoreD, two.ecpmMoreK};
        EXPECT_EQ(counts, c.counts) << c.ecpm;
        EXPECT_EQ(!recordSaves.empty(), c.saved) << c.ecpm;
    }
    // The calls have created the list with ten entries but counted nothing in it.
    EXPECT_EQ(Two().ecpmMoreList, std::vector<int>(10, 0));
}

TEST_F(CZelmorStatsTest, ZeroLeavesTheListAlone) {
    zelmor->SetEcpmMoreTimes(0.0);
    EXPECT_TRUE(Two().ecpmMoreList.empty());
}

TEST_F(CZelmorStatsTest, AHitOfTheConfiguredThresholdAloneIsSaved) {
    // 50 is out of reach and 4 is below the fixed thresholds, so K with its 3 is the single
    // counter that can cause a save.
    config->ecpmD = 50;
    config->ecpmK = 3;
    zelmor->SetEcpmMoreTimes(4.0);
    EXPECT_EQ(Two().ecpmMoreK, 1);
    EXPECT_EQ(Two().ecpmMore5, 0);
    EXPECT_EQ(recordSaves, std::vector<int>{2});
}

TEST_F(CZelmorStatsTest, IpuRuleCountsHighVideosAndReportsAtTheThreshold) {
    config->IpuEcpmTimes = "2,5,7";
    Two().userIPURewardNum = 1;
    zelmor->LogAdjustIPU_ECPMConfig("4.9");
    EXPECT_EQ(Two().ecpmMoreConfig, 0);
    zelmor->LogAdjustIPU_ECPMConfig("5");
    EXPECT_EQ(Two().ecpmMoreConfig, 1);
    EXPECT_TRUE(zelmor->ipuReports.empty());
    // The second eCPM of 5 or more brings the report, which carries the last number of the
    // setting, 7. The 4.9 before did not count.
    zelmor->LogAdjustIPU_ECPMConfig("9.5");
    EXPECT_EQ(zelmor->ipuReports, std::vector<int>{7});

    Two().userIPURewardNum = 3;  // past N: nothing more
    zelmor->LogAdjustIPU_ECPMConfig("9.5");
    EXPECT_EQ(Two().ecpmMoreConfig, 2);
}

TEST_F(CZelmorStatsTest, IpuRuleWithABadECPMAsksForARestart) {
    NetTips::Shown().clear();
    zelmor->LogAdjustIPU_ECPMConfig("n/a");
    ASSERT_EQ(NetTips::Shown().size(), 1u);
    EXPECT_EQ(NetTips::Shown()[0].kind, NetTip::Kind::Common);
    EXPECT_EQ(NetTips::Shown()[0].text, "数据异常，请重新启动！");
    // The tip cannot be dismissed, so confirming it is the way on, and that asks the engine to
    // quit.
    EXPECT_FALSE(NetTips::Shown()[0].closeable);
    ASSERT_TRUE(NetTips::Shown()[0].confirm);
    // Showing the tip must not quit by itself; the request comes with the confirmation.
    EXPECT_FALSE(engine::Engine::Current().quitRequested());
    NetTips::Shown()[0].confirm();
    EXPECT_TRUE(engine::Engine::Current().quitRequested());
}

TEST_F(CZelmorStatsTest, IpuListRulesCollectUpToTheirThreshold) {
    config->IpuM_EcpmNTimesL = "2,4";
    for (int rewards : {1, 2, 3}) {
        Two().userIPURewardNum = rewards;
        zelmor->LogAdjustIpuM_EcpmNTimesL(std::to_string(rewards) + ".5");
    }
    // Each entry brings its own comma in front, hence the leading one. The 3.5 of the third reward
    // is left out.
    EXPECT_EQ(Two().userIpuMecpmN, ",1.5,2.5");
    EXPECT_TRUE(Two().userIpuAecpmB.empty());
}

TEST(CZelmorAttributionCodeTest, BoundariesOfTheThresholdList) {
    const std::vector<double> v{2.0, 4.0, 6.0};
    // One code more than there are thresholds: the first is for values below 2, each next one
    // starts at its threshold, and the last needs a value above 6. Exactly 6 has no code.
    const std::vector<std::string> c{"D", "N", "R", "S"};
    const std::vector<std::pair<double, std::string>> cases{
        {1.99, "D"}, {2.0, "N"}, {3.99, "N"}, {4.0, "R"},
        {5.99, "R"}, {6.0, ""},  {6.01, "S"}, {-1.0, "D"},
    };
    for (const auto& [a, code] : cases) {
        EXPECT_EQ(CZelmor::AttributionCodeFor(a, v, c), code) << a;
    }
    // 7 would need the fourth code, and the list has two, so the result is empty rather than a
    // read past the end.
    EXPECT_EQ(CZelmor::AttributionCodeFor(7.0, v, {"D", "N"}), "");
    EXPECT_EQ(CZelmor::AttributionCodeFor(1.0, {}, c), "");
}

struct AttributionUploadTest : CZelmorStatsTest {
    AttributionUploadTest() {
        config->ecpmComparedValues = {2.0, 4.0, 6.0};
        config->attributionCode = {"D", "N", "R", "S"};
        config->freeChannel = {"Organic"};
        config->organicUsersEcpmImpairment = 2;
        // Only has to be non-empty: its own average would be 6, while the tests set the average
        // themselves.
        Two().userEcpmLastThree = "5,6,7";
        // A new instance for each test, so a channel set by one does not reach the next.
        UserData::SetInstance(std::make_unique<UserData>());
    }
};

TEST_F(AttributionUploadTest, SendsTheCodeOfTheAverage) {
    zelmor->lastThreeAverage = 4.0;
    zelmor->UploadAttributionToServer();
    zelmor->lastThreeAverage = 6.0;  // equal to the last threshold: no code
    zelmor->UploadAttributionToServer();
    // Two uploads but one code: an average without a code sends nothing, not an empty text.
    EXPECT_EQ(zelmor->attributionCodes, std::vector<std::string>{"R"});
}

TEST_F(AttributionUploadTest, OrganicUsersCountLower) {
    UserData::Instance()->userNetworkChannel = "Organic";
    // Without the impairment 6 would hit the last threshold and send nothing, so the R proves the
    // subtraction of 2.
    zelmor->lastThreeAverage = 6.0;  // 4 after the impairment
    zelmor->UploadAttributionToServer();
    EXPECT_EQ(zelmor->attributionCodes, std::vector<std::string>{"R"});
}

TEST_F(AttributionUploadTest, NothingWithoutRecentECPMs) {
    Two().userEcpmLastThree.clear();
    zelmor->lastThreeAverage = 4.0;
    zelmor->UploadAttributionToServer();
    EXPECT_TRUE(zelmor->attributionCodes.empty());
}

TEST_F(CZelmorStatsTest, UniqueIdWaitsForTheAttributionServiceAndIsStoredOnce) {
    zelmor->StartGetUserUniqueID();
    // Just short of the 7 seconds before the first question; the next frame passes them.
    Frame(6.9);
    Frame(0.2);  // 7 s: asked, none yet
    EXPECT_TRUE(zelmor->deviceIds.empty());
    zelmor->deviceId = "dev-1";
    // The service is asked again 5 seconds after a miss: 4.9 is too early, and the 0.2 that follow
    // are enough.
    Frame(4.9);
    EXPECT_TRUE(zelmor->deviceIds.empty());
    Frame(0.2);
    EXPECT_EQ(zelmor->deviceIds, std::vector<std::string>{"dev-1"});
    EXPECT_EQ(Two().uploadReyunID, "dev-1");
    EXPECT_EQ(recordSaves, std::vector<int>{2});

    // A second run with another ID still sends it, but the record keeps the first one.
    zelmor->deviceId = "dev-2";
    zelmor->StartGetUserUniqueID();
    Frame(7.1);
    EXPECT_EQ(zelmor->deviceIds, (std::vector<std::string>{"dev-1", "dev-2"}));
    EXPECT_EQ(Two().uploadReyunID, "dev-1");
}

}  // namespace
