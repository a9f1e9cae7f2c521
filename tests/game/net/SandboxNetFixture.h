#pragma once
// NetTest with the sandbox backend running in-process on a loopback port and the game's server
// addresses pointed at it; LogIn fetches the configuration and logs a WeChat account in.

#include <memory>
#include <string>

#include "apps/sandbox/Server.h"
#include "game/net/configJson.h"
#include "tests/game/net/NetFixture.h"

class SandboxNetTest : public NetTest {
protected:
    ~SandboxNetTest() override {
        if (server) {
            server->Stop();
        }
    }

    void StartSandbox(const sandbox::ServerOptions& options) {
        server = std::make_unique<sandbox::Server>(options);
        server->Start(0);
        DeploymentSettings::Current() = server->ClientSettings(DeploymentSettings::Current());
        const DeploymentSettings& settings = DeploymentSettings::Current();
        globalData::formalUrl() = settings.formalUrl;
        globalData::briselResUrl() = settings.briselResUrl;
        globalData::MobDNAUrlHead() = settings.MobDNAUrlHead;
        globalData::resUrl() = settings.resUrl + "_android";
        configJson::lan_sys() = "zh_android";
    }

    // The remote configuration, then the login with every start-up answer in.
    void LogIn(const std::string& account) {
        bool configured = false;
        Run(web().HttpCdnConfigGet(
            globalData::resUrl() + "/game.json?t=",
            engine::Action::Keyed(this, [&configured] { configured = true; })));
        ASSERT_TRUE(configured);
        NetworkManager::Instance().WxLogin(account);
        ASSERT_TRUE(RunUntil([&] { return NetworkManager::Instance().StartUpComplete(); }));
    }

    std::unique_ptr<sandbox::Server> server;
};
