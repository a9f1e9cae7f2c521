#pragma once
// A self-signed certificate for 127.0.0.1, for tests that serve or fetch HTTPS on loopback.

#include <filesystem>

namespace test_support {

// Writes a new certificate (its own authority, valid for 127.0.0.1) and its private key as PEM
// files. Failures are reported as test failures.
void MakeCertificate(const std::filesystem::path& cert, const std::filesystem::path& key);

}  // namespace test_support
