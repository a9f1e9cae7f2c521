// The glue between the ad network and the bridge: a watched video fills the reward state and the
// confirmation request, and that request, built from the scripted network's signed impression,
// is what the sandbox pays for (once).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/sandbox/Server.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/economy/CZelmor.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/framework/config/PathConfig.h"
#include "game/net/protocol/ServiceForms.h"
#include "platform/adnet/ImpressionService.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "tests/apps/sandbox/SandboxTestClient.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Checks the step from a finished video to the confirmation form in two ways: by calling the
// listener directly with a fixed impression, and by playing a scripted video whose impression
// comes over HTTP from a sandbox server. Both read the result from PathConfig and from CZelmor's
// obj. The end-to-end test then posts that form itself as a separate player, so payment and
// refusal are judged by the server's answers.
constexpr int kTurntable = static_cast<int>(GlobalEnum::AdsType::Turntable);

platform::RewardedImpression Impression() {
    platform::RewardedImpression impression;
    impression.transId = "adn-42";
    impression.networkName = "SandboxAds";
    impression.ecpm = "312.50";
    impression.sign = "0123abcd";
    impression.instanceId = "unit-7";
    impression.clicked = true;
    return impression;
}

TEST(ZelmorAdListenerTest, ACompletionFillsTheRewardStateAndTheConfirmationRequest) {
    engine::World world;
    ZelmorAdListener listener;
    listener.OnRewardedCompleted(kTurntable, Impression());

    EXPECT_EQ(PathConfig::rewardEcpmNum(), "312.50");
    EXPECT_EQ(PathConfig::rewardInstanceID(), "unit-7");
    EXPECT_EQ(PathConfig::rewardAdClick(), 1);
    EXPECT_EQ(PathConfig::transId(), "adn-42");
    // The pairs compare in sequence, so this fixes the order of the form as well as its contents.
    // The integer kTurntable must come out as the name "Turntable", and the click flag as "1".
    EXPECT_EQ(CZelmor::Instance().obj.pairs(), (Pairs{{EcpmRewardForm::ecpm, "312.50"},
                                                      {EcpmRewardForm::transId, "adn-42"},
                                                      {EcpmRewardForm::adSlotId, "unit-7"},
                                                      {EcpmRewardForm::adType, "Turntable"},
                                                      {EcpmRewardForm::adClick, "1"},
                                                      {EcpmRewardForm::networkName, "SandboxAds"},
                                                      {EcpmRewardForm::sign, "0123abcd"}}));

    // A video that was not clicked says so; the form follows the impression, not old state.
    auto plain = Impression();
    plain.clicked = false;
    listener.OnRewardedCompleted(kTurntable, plain);
    EXPECT_EQ(PathConfig::rewardAdClick(), 0);
    EXPECT_EQ(CZelmor::Instance().obj.Get(EcpmRewardForm::adClick), "0");
}

class AdNetworkEndToEndTest : public ::testing::Test {
protected:
    AdNetworkEndToEndTest() {
        auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
        options.threads = 2;
        server = std::make_unique<sandbox::Server>(options);
        server->Start(0);
        // The server is started before its BaseUrl is read. The network gets a raw pointer to
        // impressions, which therefore has to outlive it; the member order below ensures this,
        // since members are destroyed in reverse.
        impressions = std::make_unique<platform::ImpressionService>(
            http, server->BaseUrl() + "/adnet/rewarded/impression");
        network =
            std::make_unique<platform::ScriptedAdNetwork>(host.virtualClock(), impressions.get());
        install = std::make_unique<AdNetworkInstall>(*network);
    }
    ~AdNetworkEndToEndTest() override {
        // The installation ends while the network it refers to still exists. The client's
        // connections are closed before the server stops, and the ledger is read in between.
        install.reset();
        http.CloseConnections();
        EXPECT_TRUE(server->Data().CheckLedger().empty());
        server->Stop();
    }

    // Frames until the network is done with its video (bounded), the HTTP answers polled in
    // between as the game's transport polls them.
    void PlayOut() {
        // Each round gives both sides a turn: frames for the scripted video, polling for the
        // impression's HTTP answer. The limit of 3000 rounds turns a lost answer into a failure
        // instead of a hang.
        for (int i = 0; i < 3000 && network->playing(); ++i) {
            host.RunFrames(1);
            http.WaitForActivity(2);
            http.Poll();
        }
        // A failure here leaves only PlayOut; the calling test carries on with its next line.
        ASSERT_FALSE(network->playing());
    }

    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    std::unique_ptr<sandbox::Server> server;
    platform::CurlHttpClient http;
    std::unique_ptr<platform::ImpressionService> impressions;
    std::unique_ptr<platform::ScriptedAdNetwork> network;
    std::unique_ptr<AdNetworkInstall> install;
};

TEST_F(AdNetworkEndToEndTest, TheBridgesRequestFromAScriptedVideoIsPaidOnce) {
    ASSERT_EQ(CZelmor::Instance().adNetwork(), network.get());
    network->Queue({platform::ScriptedAd::Outcome::Complete, "200", 3, 0, false});
    CZelmor::Instance().adNetwork()->ShowRewarded(kTurntable);
    // Stops 0.1 short of the video's length of 3, so a form filled too early is caught.
    host.Advance(2.9);
    EXPECT_TRUE(CZelmor::Instance().obj.empty()) << "not before the video's end";
    PlayOut();
    const NetParams obj = CZelmor::Instance().obj;
    ASSERT_FALSE(obj.Get(EcpmRewardForm::sign).empty());
    EXPECT_EQ(obj.Get(EcpmRewardForm::ecpm), "200");
    EXPECT_EQ(PathConfig::transId(), obj.Get(EcpmRewardForm::transId));

    sandbox_test::Client player(*server);
    ASSERT_EQ(player.Login("glue").Code(), 6000);
    const sandbox_test::Reply paid = player.PostForm("/ecpm/reward/multiple/v2", obj.pairs());
    ASSERT_EQ(paid.Code(), 6000) << paid.text;
    EXPECT_EQ(paid.Records().at("amount"), 10);
    // The second path gets the same transId and reports the same amount, 10, without a new credit.
    // The balance below proves it: 10 coins are 0.10, and a second payment would make 0.20.
    EXPECT_EQ(player.PostForm("/ecpm/saveAndRewardV2", obj.pairs()).Records().at("amount"), 10);
    EXPECT_NEAR(player.Get("/accountV2/info").Records().at("cashWithdrawAvailable").get<double>(),
                0.10, 1e-6);

    // The same request with a higher eCPM written in is refused.
    NetParams raised = obj;
    // Only the eCPM changes; the sign and transId still belong to the impression of 200, so the
    // sign no longer fits the form.
    raised.Set(EcpmRewardForm::ecpm, "2000");
    EXPECT_EQ(player.PostForm("/ecpm/reward/multiple/v2", raised.pairs()).Code(), 4013);
}

}  // namespace
