// The game's own transport (CWebRequest over the curl client) against the sandbox: both sides
// sign, rotate and parse with the shared protocol code, so these exchanges prove they agree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "apps/sandbox/AdService.h"
#include "apps/sandbox/IdentityNumber.h"
#include "apps/sandbox/Server.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/analytics/CAnalytics.h"
#include "game/framework/json/Record.h"
#include "game/framework/utils/Log.h"
#include "game/net/CWebRequest.h"
#include "game/net/protocol/NetProtocol.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "platform/analytics/AnalyticsSinks.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/DataDirectory.h"

namespace {

// The ad network's key here, so that the test can sign its own impressions.
constexpr const char* kAdKey = "transport-test-ad-key";

// Runs the game's request code against a sandbox server inside the test process. The game reaches
// its stores, HTTP client, analytics and addresses through static objects, so the constructor and
// StartSandbox replace these for each test, and a test has to call StartSandbox before its first
// request.
class GameTransportTest : public ::testing::Test {
protected:
    GameTransportTest() {
        m_dir = test_support::FreshDataDirectory("sandbox_game_");
        StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
        tbl_db::CreateDBForder();
        UserData::SetInstance(std::make_unique<UserData>());
        CWebRequest::InstallHttpClient(&client);
        CAnalytics::SetSink(&analytics);
    }
    ~GameTransportTest() override {
        // The installed pointer refers to a member of this object, so it is taken back before the
        // members are destroyed.
        CWebRequest::InstallHttpClient(nullptr);
        // The server is null in a test that did not start one. Otherwise each test ends with a
        // check that the bookings still match the balances.
        if (server) {
            EXPECT_TRUE(server->Data().CheckLedger().empty());
        }
        std::filesystem::remove_all(m_dir);
    }

    // Starts the server and then points the game at it. A rotation count can be given to make the
    // server change tokens, and a settings file to replace the repository's own.
    void StartSandbox(int rotateEvery = 0, const std::filesystem::path& settingsFile = {}) {
        auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
        options.tokenRotateEvery = rotateEvery;
        if (!settingsFile.empty()) {
            options.settingsFile = settingsFile;
        }
        options.threads = 4;
        options.adSigningKey = kAdKey;
        server = std::make_unique<sandbox::Server>(options);
        // Port 0 lets the system pick a free port. The client settings are asked for after the
        // start because their addresses need that port.
        server->Start(0);
        const DeploymentSettings settings = server->ClientSettings(DeploymentSettings{});
        DeploymentSettings::Current() = settings;
        // The game code reads these addresses from its own globals, so setting the deployment
        // settings alone would not redirect its requests.
        globalData::formalUrl() = settings.formalUrl;
        globalData::briselResUrl() = settings.briselResUrl;
        globalData::MobDNAUrlHead() = settings.MobDNAUrlHead;
        globalData::defaultResUrl() = settings.defaultResUrl;
        globalData::resUrl() = settings.resUrl + "_android";
    }

    CWebRequest& web() { return *CWebRequest::Instance(); }
    UserData& user() { return *UserData::Instance(); }

    // Runs frames until the routine ends (bounded), waiting for socket activity in between.
    void Run(engine::Routine routine) {
        const engine::RoutineHandle handle = web().StartCoroutine(std::move(routine));
        // At most 3000 rounds, so a routine that hangs fails the test instead of blocking it. A
        // routine that is done at once needs no frame.
        for (int i = 0; i < 3000 && !handle.IsDone(); ++i) {
            host.RunFrames(1);
            client.WaitForActivity(5);
        }
        // A fatal assertion leaves only this function. The caller goes on with whatever answer it
        // has, so tests check the code of that answer too.
        ASSERT_TRUE(handle.IsDone());
    }

    // Makes the asynchronous request read like a plain call: the callback fills the local answer
    // while Run drives the frames. If no callback comes, a default webRet is returned.
    webRet Get(const std::string& path, NetParams params = {}) {
        webRet answer;
        Run(web().GetQueue(
            std::move(params), path,
            WebSaveQueBack::Keyed(this, [&answer](webRet w, std::any) { answer = w; })));
        return answer;
    }
    webRet Post(const std::string& path, NetParams form) {
        webRet answer;
        Run(web().PostQueue(
            std::move(form), path,
            WebSaveQueBack::Keyed(this, [&answer](webRet w, std::any) { answer = w; })));
        return answer;
    }
    void Login(const std::string& code) {
        const webRet answer =
            Post(NetUrl::wxLoginUrl, {{"code", code}, {"examine", "false"}, {"androidId", "0"}});
        ASSERT_EQ(answer.code, 6000) << answer.msg;
        // The test does not copy these values from the answer; the transport has to store them in
        // UserData itself while it handles the login.
        ASSERT_FALSE(user().tttk.empty());
        ASSERT_FALSE(user().authorizationToken.empty());
    }

    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    // Declared before the client, so the client closes its connections before the server stops.
    std::unique_ptr<sandbox::Server> server;
    platform::CurlHttpClient client;
    platform::RecordingAnalyticsSink analytics;
    std::filesystem::path m_dir;
};

TEST_F(GameTransportTest, SignedRequestsRewardsAndContentRoundTrip) {
    StartSandbox();
    Login("game_player");
    const webRet info = Get(NetUrl::userInfoUrl);
    ASSERT_EQ(info.code, 6000) << info.msg;
    EXPECT_FALSE(RecordFromJson<UserInfoRecords>(info.records).openId.empty());

    // Parameters are signed together with pn and v.
    const webRet bubble =
        Get(NetUrl::getSceneRewardV2, {{"sceneCode", "pop_reward"}, {"currentQualifyNum", "1"}});
    ASSERT_EQ(bubble.code, 6000) << bubble.msg;
    // 3000 coins, which are 0.3 yuan.
    EXPECT_EQ(RecordFromJson<SceneReward>(bubble.records).amount, 3000);

    // The network name goes into the form and into the signature, and the two must be the same
    // text.
    const std::string network = sandbox::EconomyRules{}.adNetworkName;
    const NetParams video{
        {EcpmRewardForm::ecpm, "200"},
        {EcpmRewardForm::transId, "game-tx-1"},
        {EcpmRewardForm::networkName, network},
        {EcpmRewardForm::sign, sandbox::SignImpression(kAdKey, "game-tx-1", network, "200")}};
    const webRet reward = Post(NetUrl::sigmobToken, video);
    ASSERT_EQ(reward.code, 6000) << reward.msg;
    EXPECT_EQ(RecordFromJson<SetRedRewardV2>(reward.records).amount, 10);
    // The same form once more: the answer repeats the 10 cents, and the balance below shows that
    // they were credited once.
    EXPECT_EQ(RecordFromJson<SetRedRewardV2>(Post(NetUrl::sigmobToken, video).records).amount, 10);
    const auto account = RecordFromJson<UserAccountInfo>(Get(NetUrl::userAccountInfoUrl).records);
    // 0.3 from the bubble and 0.1 from the video; a second credit would make it 0.5.
    EXPECT_NEAR(account.cashWithdrawAvailable, 0.4, 1e-5);

    // The note holds characters with a meaning in form encoding (&, =, +, % and the space). If one
    // side failed to escape or decode them, the text would come back changed.
    const std::string record = R"({"TotalFinishNum":7,"note":"a&b=c+d %"})";
    ASSERT_EQ(Post(NetUrl::userContentUpdateUrl, {{"content2", record}}).code, 6000);
    const auto content =
        RecordFromJson<UserContentInfoRecords>(Get(NetUrl::userContentUrl).records);
    EXPECT_EQ(content.content2, record);
}

TEST_F(GameTransportTest, RotatedTokensAreTakenFromTheAnswers) {
    // With a rotation after every 2 requests, the five requests below run across more than one
    // change of token.
    StartSandbox(2);
    Login("rotating_player");
    const std::string first = user().authorizationToken;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Get(NetUrl::userInfoUrl).code, 6000) << "request " << i;
    }
    // Nothing in the test touches the token after the login, so a different value can only have
    // been stored by the transport.
    EXPECT_NE(user().authorizationToken, first);
}

TEST_F(GameTransportTest, SigningKeyOrdersOfTheSettingsAreHonouredOnBothSides) {
    const std::filesystem::path settingsFile = m_dir / "orders.json";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the server reads it. Each order names the pieces 0, 1, 3, 4, 5 and 6 once.
    std::ofstream(settingsFile) << R"({"signingKeyOrderA": [1, 0, 4, 3, 6, 5],
                                      "signingKeyOrderB": [5, 6, 0, 1, 3, 4],
                                      "signingKeyOrderC": [4, 6, 1, 5, 0, 3]})";
    StartSandbox(0, settingsFile);
    // Shows that the third order has reached the client. If the file were ignored, both sides
    // would use the defaults and the requests below would succeed without proving anything.
    ASSERT_EQ(DeploymentSettings::Current().signingKeyOrders[2],
              (std::array<int, 6>{4, 6, 1, 5, 0, 3}));
    Login("ordered_player");
    EXPECT_EQ(Get(NetUrl::userInfoUrl).code, 6000);

    // A client joining the pieces in the default orders derives another key and is refused.
    DeploymentSettings::Current().signingKeyOrders = DeploymentSettings{}.signingKeyOrders;
    // The login still succeeds with the wrong orders, as Login asserts; it is the signed request
    // after it that is refused. Only the client's orders were changed, the server keeps those of
    // the file.
    Login("ordered_player");
    EXPECT_NE(Get(NetUrl::userInfoUrl).code, 6000);
}

TEST_F(GameTransportTest, ConfigurationListsAndServices) {
    StartSandbox();
    bool configured = false;
    Run(web().HttpCdnConfigGet(globalData::resUrl() + "/game.json?t=",
                               engine::Action::Keyed(this, [&configured] { configured = true; })));
    EXPECT_TRUE(configured);
    // The callback alone does not show that the file was understood, so the parsed configuration
    // is checked too.
    ASSERT_TRUE(web().Config.has_value());

    webRet packages;
    Run(web().BriselResGetQueue(
        {{"projectId", DeploymentSettings{}.projectId}, {"platform", "android"}, {"timestamp", ""}},
        NetUrl::applyResList,
        WebSaveQueBack::Keyed(this, [&](webRet w, std::any) { packages = w; })));
    EXPECT_EQ(packages.code, 6000) << packages.msg;

    MobDNANetData rta;
    Run(web().GetMob({{"appkey", DeploymentSettings{}.MobDNAAppKey}},
                     MobQueBack::Keyed(this, [&rta](MobDNANetData d) { rta = d; })));
    EXPECT_EQ(rta.r, "1");

    RealNameRequest request;
    const DeploymentSettings settings;
    request.packageName = settings.PackageName;
    request.name = "张三";
    request.cardNo = "11010519491231002X";
    // The signature is computed from the fields set above, so it has to come after them; a later
    // change to the name or number would no longer match it.
    request.sign = RealNameRequest::Sign(settings.RealNameAppKey, request.packageName, request.name,
                                         request.cardNo, "");
    webRet identity;
    // The package name and key are the defaults, but the address is taken from the server, so the
    // request stays in the sandbox.
    Run(web().POSTAuthentication(
        RecordToText(request), server->ClientSettings(settings).RealNameUrl,
        WebSaveQueBack::Keyed(this, [&](webRet w, std::any) { identity = w; })));
    ASSERT_EQ(identity.code, 6000) << identity.msg;
    // The birthday is read from digits 7 to 14 of the identity number: 19491231 becomes
    // 1949-12-31. The closing X is the number's check character.
    EXPECT_EQ(RecordFromJson<IdentityInfo>(identity.records).birthday, "1949-12-31");
}

}  // namespace
