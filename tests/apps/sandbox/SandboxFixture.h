#pragma once
// A sandbox server per test, in-process on a free loopback port, with a manual clock; at the end
// of every test the ledger must still add up to the balances.

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "apps/sandbox/AdService.h"
#include "apps/sandbox/Server.h"
#include "tests/apps/sandbox/SandboxTestClient.h"

namespace sandbox_test {

// The ad network's key in the tests, so that they can sign impressions of their own choosing.
inline constexpr const char* kTestAdKey = "sandbox-test-ad-key";

// The confirmation form of a rewarded video the network signed, plus `extra` fields.
inline std::vector<std::pair<std::string, std::string>> SignedVideo(
    const std::string& transId, const std::string& ecpm,
    std::vector<std::pair<std::string, std::string>> extra = {}) {
    const std::string network = sandbox::EconomyRules{}.adNetworkName;
    extra.insert(extra.begin(),
                 {{"ecpm", ecpm},
                  {"transId", transId},
                  {"networkName", network},
                  {"sign", sandbox::SignImpression(kTestAdKey, transId, network, ecpm)}});
    return extra;
}

class SandboxTest : public ::testing::Test {
protected:
    // 2026-12-23 10:00 in the players' time zone.
    static sandbox::TimePoint StartTime() {
        return sandbox::TimePoint(std::chrono::seconds(1797991200));
    }

    sandbox::ServerOptions Options() {
        sandbox::ServerOptions options;
        options.assetsDir = AssetsDir();
        options.clock = clock.AsClock();
        options.threads = 4;
        options.tokenRotateEvery = 0;
        options.adSigningKey = kTestAdKey;
        return options;
    }

    void Start(sandbox::ServerOptions options) {
        server = std::make_unique<sandbox::Server>(std::move(options));
        server->Start(0);
    }
    void Start() { Start(Options()); }

    Client LoggedIn(const std::string& code) {
        Client client(*server);
        const Reply reply = client.Login(code);
        EXPECT_EQ(reply.Code(), 6000) << reply.text;
        return client;
    }

    void TearDown() override {
        if (server) {
            EXPECT_TRUE(server->Data().CheckLedger().empty());
            server->Stop();
        }
    }

    sandbox::ManualClock clock{StartTime()};
    std::unique_ptr<sandbox::Server> server;
};

}  // namespace sandbox_test
