// The reward and scene API against the sandbox backend: a logged-in player claims scene rewards
// and gifts, gets confirmed video rewards with the risk penalties, and repeats a confirmation
// whose answer was lost. The local balance must match the server's ledger after every refresh.

#include <gtest/gtest.h>

#include "apps/sandbox/AdService.h"
#include "apps/sandbox/Economy.h"
#include "apps/sandbox/Server.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/net/NetTips.h"
#include "game/net/protocol/ServiceForms.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/net/SandboxNetFixture.h"

namespace {

using AdsType = GlobalEnum::AdsType;

// The ad network's key in these tests, so that they can sign impressions of their own.
constexpr const char* kAdKey = "reward-api-test-ad-key";

class RewardApiTest : public SandboxNetTest {
protected:
    void SetUp() override {
        auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
        options.threads = 4;
        options.adSigningKey = kAdKey;
        StartSandbox(options);
        LogIn("acct-reward-api");
        if (HasFatalFailure()) {
            return;
        }
        Settle();
        net().getSceneGetUserCurrentRatio();
        Settle();
        NetTips::Shown().clear();

        EventManager::OnGetRedPacketNum().AddEventHandler(engine::Delegate<void(float)>::Keyed(
            this, [this](float value) { shownValues.push_back(value); }));
        // Stands in for the reward bridge's confirmation handler.
        EventManager::OnEcpmConfirmationAnswer().AddEventHandler(
            engine::Delegate<void(const webRet&)>::Keyed(this, [this](const webRet& wrj) {
                answers.push_back(wrj);
                if (!wrj.ok()) {
                    net().DelayAdNetVerifyEcpm();
                    return;
                }
                const auto packet = ServerRecordFromJson<SetRedRewardV2>(wrj.records);
                if (packet.amount >= 1) {
                    net().RewardAdECPMValidBack(packet);
                }
            }));
    }
    NetworkManager& net() { return NetworkManager::Instance(); }
    PlayerDataMgr& data() { return PlayerDataMgr::Instance(); }
    float LocalBalance() { return data().m_UserAccountInfoData.userAmount(); }
    std::int64_t LedgerCoins() { return server->Data().Balance(user().cid); }

    // Runs until every request, and the requests their answers make, have finished.
    void Settle() {
        for (int round = 0; round < 4; ++round) {
            RunUntil([&] { return client.pending() == 0; });
            host.RunFrames(3);
        }
    }

    // Log lines from `from` on that contain the text.
    int LinesWith(const std::string& text, std::size_t from = 0) const {
        int found = 0;
        for (std::size_t i = from; i < log.lines().size(); ++i) {
            found += log.lines()[i].text.find(text) != std::string::npos ? 1 : 0;
        }
        return found;
    }

    // The confirmation form of a video the network signed.
    static NetParams ImpressionForm(const std::string& transId) {
        const std::string network = sandbox::EconomyRules{}.adNetworkName;
        return {{EcpmRewardForm::ecpm, "500"},
                {EcpmRewardForm::transId, transId},
                {EcpmRewardForm::networkName, network},
                {EcpmRewardForm::sign, sandbox::SignImpression(kAdKey, transId, network, "500")},
                {EcpmRewardForm::adSlotId, "slot-7"},
                {EcpmRewardForm::adType, "PassLevel"},
                {EcpmRewardForm::adClick, "0"}};
    }

    std::vector<float> shownValues;
    std::vector<webRet> answers;
};

TEST_F(RewardApiTest, StartUpRatioGearIsTheFirstWithTheFullMultiplier) {
    platform::Prefs& prefs = StoreBackend::Prefs();
    EXPECT_EQ(prefs.GetString("CurrentRatioID", ""), "2001");
    EXPECT_EQ(prefs.GetInt("CurrentRatio", 0), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("ActualMultiplier", 0), 100.0f);
    EXPECT_GE(LinesWith("获取当前比率===100"), 1);
}

TEST_F(RewardApiTest, BubblePacketIsAddedToThePopRedPacketConfirmation) {
    const float before = LocalBalance();
    net().SetNewSceneReward("pop_reward", "1");
    Settle();
    EXPECT_FLOAT_EQ(StoreBackend::Prefs().GetFloat("PopRedPack", 0), 0.3f);
    ASSERT_EQ(shownValues.size(), 1u);
    EXPECT_FLOAT_EQ(shownValues[0], 0.3f * 100.0f);
    EXPECT_FLOAT_EQ(LocalBalance(), before + 0.3f);
    EXPECT_FLOAT_EQ(LocalBalance(), sandbox::CoinsToYuan(LedgerCoins()));

    PathConfig::adType() = AdsType::PopRedPacket;
    const float afterBubble = LocalBalance();
    net().RewardAdECPMValidBack(SetRedRewardV2{50, "ok"});
    ASSERT_EQ(shownValues.size(), 2u);
    EXPECT_FLOAT_EQ(shownValues[1], 0.8f);  // no multiplier for this kind
    // The bubble part is shown with it but was credited by its own answer already.
    EXPECT_FLOAT_EQ(LocalBalance(), afterBubble + 0.5f);
    EXPECT_EQ(PathConfig::adType(), AdsType::None);
}

struct SceneCase {
    const char* sceneCode;
    const char* qualify;
    float shown;  // with the multiplier 100 where it applies
    const char* logHead;
};

TEST_F(RewardApiTest, SceneRewardsCreditTheirUnitAndMatchTheLedger) {
    const int newPlayerShown = data().IsShowNewPlayer();
    // A dividend row pays its own amount: the level-4 row 0.3 yuan.
    const SceneCase cases[] = {{"test_new", "1", 0.5f, "新人红包领取返回"},
                               {"real_withdrawal", "4", 30.0f, "任务领取返回"},
                               {"real_withdrawal", "5", 0.0f, "任务领取返回"},  // no such row
                               {"test_new", "1", 0.0f, "新人红包领取返回"}};    // once a life
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.sceneCode);
        shownValues.clear();
        NetTips::Shown().clear();
        const std::size_t from = log.lines().size();
        net().SetNewSceneReward(c.sceneCode, c.qualify);
        Settle();
        EXPECT_EQ(LinesWith(c.logHead, from), 1);
        if (c.shown > 0) {
            ASSERT_EQ(shownValues.size(), 1u);
            EXPECT_FLOAT_EQ(shownValues[0], c.shown);
            EXPECT_TRUE(NetTips::Shown().empty());
            EXPECT_EQ(data().m_UserGameContentTwo.fristShowAdFree, 1);
        } else {
            EXPECT_TRUE(shownValues.empty());
            ASSERT_EQ(NetTips::Shown().size(), 1u);
            EXPECT_EQ(NetTips::Shown()[0].text, "奖励分发失败");
        }
        EXPECT_FLOAT_EQ(LocalBalance(), sandbox::CoinsToYuan(LedgerCoins()));
    }
    EXPECT_EQ(data().IsShowNewPlayer(), newPlayerShown + 2);
}

struct GiftCase {
    int finished;
    const char* sceneCode;
    float callbackValue;  // amount / 10000 × multiplier
};

TEST_F(RewardApiTest, ScheduledGiftChoosesItsSceneByFinishedPictures) {
    const GiftCase cases[] = {{12, "tuse_ExtraReward1", 20.0f}, {13, "tuse_ExtraReward2", 30.0f}};
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.finished);
        data().m_UserGameContentTwo.totalFinishNum = c.finished;
        data().syntheticNum() = 5;
        std::vector<float> given;
        const float before = LocalBalance();
        net().GetScheduleRedNum(engine::Delegate<void(float)>::Keyed(
            this, [&given](float value) { given.push_back(value); }));
        Settle();
        EXPECT_EQ(
            LinesWith(std::string("领取礼物：获取场景策略，sceneCode：") + c.sceneCode + "，"), 1);
        ASSERT_EQ(given.size(), 1u);
        EXPECT_FLOAT_EQ(given[0], c.callbackValue);
        EXPECT_EQ(data().syntheticNum(), 0);
        EXPECT_FLOAT_EQ(LocalBalance(), before + c.callbackValue / 100.0f);
        EXPECT_FLOAT_EQ(LocalBalance(), sandbox::CoinsToYuan(LedgerCoins()));
    }
}

TEST_F(RewardApiTest, MilestoneCountAndPiggyBankTakeRefreshFromTheServer) {
    net().GetTimesAddEightieth();
    Settle();
    EXPECT_EQ(data().EightiethNum(), 1);

    int piggyRefreshes = 0;
    EventManager::OnPiggyBankRefresh().AddEventHandler(
        engine::Delegate<void(bool)>::Keyed(this, [&piggyRefreshes](bool) { ++piggyRefreshes; }));
    net().GetPiggyBankCoin();
    Settle();
    EXPECT_EQ(piggyRefreshes, 1);
    EXPECT_FLOAT_EQ(LocalBalance(), sandbox::CoinsToYuan(LedgerCoins()));
}

struct RiskCase {
    int userState;
    int amount;
    const char* tip;         // "" for none
    const char* riskReport;  // "" for none
    bool errorTime;
};

TEST_F(RewardApiTest, RiskStateOfAConfirmedRewardTipsAndReportsButStillCredits) {
    const RiskCase cases[] = {
        {0, 30, "", "", false},
        {0, 0, "今天获得太多红包券了，明天再来吧。", "", false},
        {1, 30, "操作异常", "", true},
        {2, 30, "操作异常，请30分钟后再试", "PGTA30m", true},
        {3, 30, "操作异常，请12个小时后再试", "PGT12H", true},
        {-1, 30, "由于异常操作，该账户已被限制", "PGTB", false},
    };
    int state = 0;
    EventManager::OnUserStateByClick().AddEventHandler(
        engine::Delegate<void(int&)>::Keyed(this, [&state](int& userState) { userState = state; }));
    for (const RiskCase& c : cases) {
        SCOPED_TRACE(c.userState);
        state = c.userState;
        data().m_UserGameContentTwo.errorTime.clear();
        NetTips::Shown().clear();
        shownValues.clear();
        const std::size_t from = log.lines().size();
        PathConfig::adType() = AdsType::PassLevel;
        PathConfig::rewardEcpmNum() = "500";
        PathConfig::rewardAdClick() = 1;
        const float before = LocalBalance();

        net().RewardAdECPMValidBack(SetRedRewardV2{c.amount, "ok"});
        EXPECT_FLOAT_EQ(LocalBalance(), before + static_cast<float>(c.amount) / 100.0f);
        ASSERT_EQ(shownValues.size(), 1u);
        EXPECT_FLOAT_EQ(shownValues[0], static_cast<float>(c.amount));  // × 100 for PassLevel
        EXPECT_EQ(data().m_UserGameContentTwo.userState, c.userState);
        EXPECT_EQ(data().m_UserGameContentTwo.errorTime.size(), c.errorTime ? 19u : 0u);
        EXPECT_EQ(PathConfig::rewardAdClick(), 0);
        if (*c.tip) {
            ASSERT_EQ(NetTips::Shown().size(), 1u);
            EXPECT_EQ(NetTips::Shown()[0].text, c.tip);
        } else {
            EXPECT_TRUE(NetTips::Shown().empty());
        }
        Settle();
        EXPECT_EQ(LinesWith("/mmoUserRiskControl/report", from), *c.riskReport ? 1 : 0);
        if (*c.riskReport) {
            EXPECT_EQ(LinesWith(std::string("dinsightTag=") + c.riskReport, from), 1);
        }
        EXPECT_EQ(LinesWith("/event/record/save", from), 1);
    }
    // The blocked account's tip has no close button and its confirmation ends the game.
    const NetTip& blocked = NetTips::Shown().back();
    EXPECT_EQ(blocked.kind, NetTip::Kind::Common);
    EXPECT_FALSE(blocked.closeable);
    ASSERT_FALSE(blocked.confirm.IsEmpty());
    EXPECT_FALSE(engine::Engine::Current().quitRequested());
    blocked.confirm();
    EXPECT_TRUE(engine::Engine::Current().quitRequested());
}

TEST_F(RewardApiTest, ThreeFailedRepetitionsThenTheTipAtOnce) {
    // The server refuses this form: no impression to confirm.
    net().SetRedpacketByEcpmObj = NetParams{};
    PathConfig::rewardAdClick() = 1;
    net().DelayAdNetVerifyEcpm();
    Settle();
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(net().setRedpacketByEcpmTimes, 3);
    ASSERT_EQ(NetTips::Shown().size(), 1u);
    EXPECT_EQ(NetTips::Shown()[0].text, "网络异常，请重新尝试。");
    EXPECT_EQ(PathConfig::rewardAdClick(), 0);

    // Later failures in this run tip without asking the server again.
    net().DelayAdNetVerifyEcpm();
    EXPECT_EQ(NetTips::Shown().size(), 2u);
    EXPECT_EQ(client.pending(), 0u);
    Settle();
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(RewardApiTest, RepeatedConfirmationOfALostAnswerCreditsOnce) {
    const std::int64_t ledgerBefore = LedgerCoins();
    const int packetsBefore = data().m_UserGameContentTwo.totalPacketGetSucceedNum;
    // The first confirmation reached the server, its answer never came back.
    const sandbox::EcpmOutcome first =
        server->Data().ConfirmEcpm(user().cid, "imp-lost-1", 500, "slot-7", "PassLevel");
    ASSERT_TRUE(first.accepted);
    ASSERT_GT(first.cents, 0);
    net().SetRedpacketByEcpmObj = ImpressionForm("imp-lost-1");
    PathConfig::adType() = AdsType::PassLevel;
    PathConfig::rewardEcpmNum() = "500";

    // Two repetitions, the second as if the first had timed out on the way back.
    net().DelayAdNetVerifyEcpm();
    net().DelayAdNetVerifyEcpm();
    Settle();
    ASSERT_EQ(answers.size(), 2u);
    for (const webRet& answer : answers) {
        EXPECT_TRUE(answer.ok());
        EXPECT_EQ(ServerRecordFromJson<SetRedRewardV2>(answer.records).amount, first.cents);
    }
    ASSERT_EQ(shownValues.size(), 1u);
    EXPECT_FLOAT_EQ(shownValues[0], static_cast<float>(first.cents));
    EXPECT_EQ(data().m_UserGameContentTwo.totalPacketGetSucceedNum, packetsBefore + 1);
    EXPECT_EQ(LedgerCoins(), ledgerBefore + first.cents * sandbox::kCoinsPerCent);
    EXPECT_FLOAT_EQ(LocalBalance(), sandbox::CoinsToYuan(LedgerCoins()));
    EXPECT_TRUE(server->Data().CheckLedger().empty());
}

}  // namespace
