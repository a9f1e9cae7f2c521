// A whole login against the sandbox backend: configuration, WeChat login, the start-up
// requests and a save of the user record, then a look through every log line for secrets.

#include <gtest/gtest.h>

#include "apps/sandbox/Server.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/net/SandboxNetFixture.h"

namespace {

class LoginRunTest : public SandboxNetTest {
protected:
    LoginRunTest() {
        auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
        options.tokenRotateEvery = 3;  // the token changes during the start-up requests
        options.threads = 4;
        StartSandbox(options);
    }
};

TEST_F(LoginRunTest, FullLoginFillsThePlayerRecordsAndLogsNoSecret) {
    bool configured = false;
    Run(web().HttpCdnConfigGet(globalData::resUrl() + "/game.json?t=",
                               engine::Action::Keyed(this, [&configured] { configured = true; })));
    ASSERT_TRUE(configured);

    const std::string code = "acct9f3k2.authz-77c1d5e0b4";
    NetworkManager& net = NetworkManager::Instance();
    net.WxLogin(code);
    ASSERT_TRUE(RunUntil([&] { return net.loadOkNum >= 5; }))
        << "start-up answers: " << net.loadOkNum;
    // Let the remaining start-up requests and the new user's uploads finish.
    RunUntil([&] { return client.pending() == 0; });
    host.RunFrames(30);
    RunUntil([&] { return client.pending() == 0; });

    EXPECT_EQ(net.loadOkNum, 5);  // info, account, content, withdrawal options, banner list
    UserData& record = user();
    ASSERT_FALSE(record.authorizationToken.empty());
    ASSERT_FALSE(record.tttk.empty());
    EXPECT_FALSE(record.userOpenID.empty());
    EXPECT_EQ(record.cid, 1);  // new on the server
    EXPECT_TRUE(NetTips::Shown().empty()) << NetTips::Shown().front().text;
    EXPECT_FALSE(Tools::scenceList().empty());
    ASSERT_TRUE(record.SaveToStore());

    const std::vector<std::string> secrets = {code, record.authorizationToken, record.tttk,
                                              web().ttttk, web().ResponseHeaderTK};
    std::size_t checked = 0;
    for (const LogLine& line : log.lines()) {
        for (const std::string& secret : secrets) {
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(line.text.find(secret), std::string::npos)
                << "secret in the log: " << line.text;
        }
        ++checked;
    }
    EXPECT_GT(checked, 10u);
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const LogLine& line) {
        return line.text.find("userdata保存数据") != std::string::npos;
    }));
}

}  // namespace
