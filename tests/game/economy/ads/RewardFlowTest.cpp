// A rewarded video from request to money: a logged-in player asks for a video, the scripted
// network plays it on the virtual clock with an impression the sandbox signed, the bridge sends
// the confirmation, and the answer credits the balance. The sandbox's ledger is the measure: the
// local balance equals it after each account refresh, and nothing is paid twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "apps/sandbox/Economy.h"
#include "apps/sandbox/Server.h"
#include "game/economy/CZelmor.h"
#include "game/economy/ZelmorRewardHooks.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/net/NetTips.h"
#include "game/net/protocol/NetUrl.h"
#include "game/net/protocol/ServiceForms.h"
#include "game/persistence/PlayerDataMgr.h"
#include "platform/adnet/ImpressionService.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "tests/game/economy/ads/RewardedVideoFixture.h"

namespace {

using AdsType = GlobalEnum::AdsType;
using Outcome = platform::ScriptedAd::Outcome;

class RewardFlowTest : public RewardedVideoTest {
protected:
    void SetUp() override { StartWith("acct-reward-flow"); }

    // Asks for a red-packet video as the red-packet panel does, and plays it out.
    void WatchVideo(platform::ScriptedAd ad) {
        network->Queue(std::move(ad));
        CZelmor::Instance().OnShowRewardVideo(AdsType::PassLevel, {});
        Settle();
    }
};

TEST_F(RewardFlowTest, AWatchedVideoIsConfirmedAndPaidOnce) {
    const std::int64_t before = LedgerCoins();
    WatchVideo({Outcome::Complete, "2000", 3});
    const std::int64_t paid = LedgerCoins() - before;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(PathConfig::adType(), AdsType::None) << "the confirmed reward is applied";
    ExpectBalanceIsTheLedger();

    // The same confirmation sent again (a late repetition) pays nothing more.
    net().SetRedpacketByEcpmObj = CZelmor::Instance().obj;
    net().DelayAdNetVerifyEcpm();
    Settle();
    EXPECT_EQ(LedgerCoins() - before, paid);
    ExpectBalanceIsTheLedger();
}

TEST_F(RewardFlowTest, ALostAnswerIsRepeatedAndCreditedOnce) {
    // Every answer of the first path is lost after the server handled it, so the transport's
    // own retries fail too and the bridge repeats the confirmation on the second path.
    sandbox::Fault lost;
    lost.dropConnection = true;
    server->Faults().Set(NetUrl::sigmobToken, lost);
    const std::int64_t before = LedgerCoins();
    const float shownBefore = LocalBalance();
    WatchVideo({Outcome::Complete, "2000", 3});
    const std::int64_t paid = LedgerCoins() - before;
    EXPECT_GT(paid, 0) << "the server credited the first confirmation";
    // The repetition brought the packet, once.
    EXPECT_EQ(net().setRedpacketByEcpmTimes, 1);
    EXPECT_NEAR(LocalBalance() - shownBefore, sandbox::CoinsToYuan(paid), 1e-4);
    ExpectBalanceIsTheLedger();
}

TEST_F(RewardFlowTest, AVideoNotWatchedToTheEndEarnsNothingAndRestartsThePacing) {
    const struct {
        const char* what;
        platform::ScriptedAd ad;
    } cases[] = {
        {"closed early", {Outcome::CloseEarly, "", 2}},
        {"failed to load", {Outcome::FailToLoad, "", 0, 0}},
    };
    for (const auto& c : cases) {
        const std::int64_t before = LedgerCoins();
        host.Advance(31.0);
        ASSERT_TRUE(CZelmor::Instance().IsShowInterstitial()) << c.what;
        WatchVideo(c.ad);
        EXPECT_EQ(LedgerCoins(), before) << c.what;
        EXPECT_FALSE(CZelmor::Instance().IsShowInterstitial()) << c.what << ": pacing restarts";
        EXPECT_EQ(CZelmor::Instance().rewardType, -1) << c.what;
    }
    ExpectBalanceIsTheLedger();
}

TEST_F(RewardFlowTest, AForgedOrReplayedImpressionEarnsNothing) {
    WatchVideo({Outcome::Complete, "2000", 3});
    const NetParams real = CZelmor::Instance().obj;
    ExpectBalanceIsTheLedger();
    const std::int64_t before = LedgerCoins();

    NetParams forged = real;
    forged.Set(EcpmRewardForm::ecpm, "90000");
    NetParams resigned = real;
    resigned.Set(EcpmRewardForm::transId, real.Get(EcpmRewardForm::transId) + "-again");
    for (const NetParams& form : {forged, resigned, real}) {
        CZelmor::Instance().obj = form;
        CZelmor::Instance().ecpmDAta();
        Settle();
        EXPECT_EQ(LedgerCoins(), before);
    }
    ExpectBalanceIsTheLedger();
}

}  // namespace
