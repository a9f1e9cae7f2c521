// The game against the sandbox in TLS mode: with the test authority named in the client's CA
// file a whole login runs over HTTPS; with the system's store the same server is refused.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "apps/sandbox/Server.h"
#include "tests/game/net/SandboxNetFixture.h"
#include "tests/support/TestCertificate.h"

namespace {

class TlsLoginTest : public SandboxNetTest {
protected:
    ~TlsLoginTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void StartTlsSandbox() {
        // A folder of the test's own: the tests run side by side, and one test's certificate
        // written over the other's fails the handshake.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("tls-login-" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        test_support::MakeCertificate(folder / "cert.pem", folder / "key.pem");
        auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
        options.threads = 4;
        options.tlsCertFile = folder / "cert.pem";
        options.tlsKeyFile = folder / "key.pem";
        StartSandbox(options);
        ASSERT_EQ(globalData::formalUrl().rfind("https://", 0), 0u) << globalData::formalUrl();
    }
    std::filesystem::path folder;
};

TEST_F(TlsLoginTest, ALoginRunsOverHttpsWithTheNamedAuthority) {
    StartTlsSandbox();
    client.SetCaFile((folder / "cert.pem").string());
    LogIn("acct-over-tls");
    EXPECT_GT(user().cid, 0);
}

TEST_F(TlsLoginTest, TheSystemStoreRefusesTheTestAuthority) {
    StartTlsSandbox();
    bool configured = false;
    Run(web().HttpCdnConfigGet(globalData::resUrl() + "/game.json?t=",
                               engine::Action::Keyed(this, [&configured] { configured = true; })));
    // Neither the download nor a saved copy: no configuration at all.
    EXPECT_FALSE(web().Config && configured);
}

}  // namespace
