/*
 * Runs the sandbox server over HTTPS and judges it through real client connections: one client
 * trusts the served certificate and must get answers, another trusts a different one and must get
 * none. A second test feeds the server unparsable PEM files and expects the start to fail. Both
 * write their files before filling the options, which carry paths rather than contents.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "tests/apps/sandbox/SandboxFixture.h"
#include "tests/support/TestCertificate.h"

namespace sandbox_test {
namespace {

using test_support::MakeCertificate;

class TlsTest : public SandboxTest {};

TEST_F(TlsTest, ServesHttpsThatVerifiesAgainstTheTestAuthority) {
    const auto folder = TempFolder("tls");
    MakeCertificate(folder / "cert.pem", folder / "key.pem");
    // This pair is never given to the server; it is only the wrong trust root for the last client.
    MakeCertificate(folder / "other.pem", folder / "other_key.pem");
    auto options = Options();
    options.tlsCertFile = folder / "cert.pem";
    options.tlsKeyFile = folder / "key.pem";
    Start(options);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // port open.
    EXPECT_EQ(server->BaseUrl().rfind("https://127.0.0.1:", 0), 0u);

    httplib::SSLClient trusted("127.0.0.1", server->Port());
    trusted.set_ca_cert_path((folder / "cert.pem").c_str());
    trusted.enable_server_certificate_verification(true);
    const auto config = trusted.Get("/tuse/res/zh/game.json");
    ASSERT_TRUE(config) << httplib::to_string(config.error());
    EXPECT_EQ(config->status, 200);
    const auto login = trusted.Post("/login", "code=tls_user&examine=false&androidId=0",
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->get_header_value("tk").empty());

    httplib::SSLClient stranger("127.0.0.1", server->Port());
    stranger.set_ca_cert_path((folder / "other.pem").c_str());
    stranger.enable_server_certificate_verification(true);
    // A result converts to false only when no response arrived, so even an HTTP error status would
    // fail this check.
    EXPECT_FALSE(stranger.Get("/tuse/res/zh/game.json"));
}

TEST_F(TlsTest, RefusesToStartWithAnUnusableCertificate) {
    const auto folder = TempFolder("badtls");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // server reads it.
    std::ofstream(folder / "cert.pem") << "not a certificate";
    std::ofstream(folder / "key.pem") << "not a key";
    auto options = Options();
    options.tlsCertFile = folder / "cert.pem";
    options.tlsKeyFile = folder / "key.pem";
    sandbox::Server bad(options);
    // Construction stays outside the macro: only Start may throw here.
    EXPECT_THROW(bad.Start(0), std::runtime_error);
}

}  // namespace
}  // namespace sandbox_test
