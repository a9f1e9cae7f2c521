#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

// A self-signed certificate for 127.0.0.1 and its key, as PEM files.
void MakeCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(EVP_RSA_gen(2048), EVP_PKEY_free);
    ASSERT_TRUE(pkey);
    std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), X509_free);
    X509_set_version(x509.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509.get()), 3600L * 24 * 365 * 20);
    X509_set_pubkey(x509.get(), pkey.get());
    X509_NAME* name = X509_get_subject_name(x509.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x509.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x509.get(), x509.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        ASSERT_NE(ext, nullptr);
        X509_add_ext(x509.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    ASSERT_GT(X509_sign(x509.get(), pkey.get(), EVP_sha256()), 0);
    FILE* certFile = std::fopen(cert.c_str(), "wb");
    ASSERT_NE(certFile, nullptr);
    PEM_write_X509(certFile, x509.get());
    std::fclose(certFile);
    FILE* keyFile = std::fopen(key.c_str(), "wb");
    ASSERT_NE(keyFile, nullptr);
    PEM_write_PrivateKey(keyFile, pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(keyFile);
}

class TlsTest : public SandboxTest {};

TEST_F(TlsTest, ServesHttpsThatVerifiesAgainstTheTestAuthority) {
    const auto folder = TempFolder("tls");
    MakeCertificate(folder / "cert.pem", folder / "key.pem");
    MakeCertificate(folder / "other.pem", folder / "other_key.pem");
    auto options = Options();
    options.tlsCertFile = folder / "cert.pem";
    options.tlsKeyFile = folder / "key.pem";
    Start(options);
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
    EXPECT_FALSE(stranger.Get("/tuse/res/zh/game.json"));
}

TEST_F(TlsTest, RefusesToStartWithAnUnusableCertificate) {
    const auto folder = TempFolder("badtls");
    std::ofstream(folder / "cert.pem") << "not a certificate";
    std::ofstream(folder / "key.pem") << "not a key";
    auto options = Options();
    options.tlsCertFile = folder / "cert.pem";
    options.tlsKeyFile = folder / "key.pem";
    sandbox::Server bad(options);
    EXPECT_THROW(bad.Start(0), std::runtime_error);
}

}  // namespace
}  // namespace sandbox_test
