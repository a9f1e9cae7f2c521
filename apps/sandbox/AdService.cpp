/*
 * Issues signed ad impressions and checks signatures presented later. Issue settles the eCPM text,
 * adds a random transaction id and signs both with the network name; Verify recomputes that
 * signature from the values it is given. The texts must therefore come back byte for byte: "1.5"
 * does not match a signature made for "1.50". With a drawn key, impressions do not verify in
 * another instance, which draws its own.
 */
#include "apps/sandbox/AdService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace sandbox {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

std::string RandomHex(std::size_t bytes) {
    std::array<unsigned char, 32> buffer{};
    // The buffer limits a request to 32 bytes. A larger request or a failing generator throws, so
    // no id or key is made from the zeroed buffer.
    if (bytes > buffer.size() || RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("no random bytes for the ad network");
    }
    return Hex(buffer.data(), bytes);
}

std::string EcpmText(double ecpm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ecpm);
    return text;
}

}  // namespace

std::string SignImpression(std::string_view key, std::string_view transId,
                           std::string_view networkName, std::string_view ecpm) {
    std::string message;
    // The newline after each part marks where it ends; without it "ab" then "c" would give the
    // same message as "a" then "bc".
    for (std::string_view part : {transId, networkName, ecpm}) {
        message.append(part);
        message += '\n';
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
    return Hex(digest, size);
}

// A drawn key is 64 hex characters, and that text itself is the HMAC key. The rules are held by
// reference and must outlive the service.
AdService::AdService(const EconomyRules& rules, std::string key)
    : m_rules(rules), m_key(key.empty() ? RandomHex(32) : std::move(key)) {
    std::random_device seed;
    m_random.seed((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
}

double AdService::DrawEcpm() {
    int total = 0;
    for (const auto& band : m_rules.adEcpmDraw) {
        total += band.weight;
    }
    // A band is picked in proportion to its weight. With weights 70 and 30 the pick is 0 to 99; a
    // pick of 75 passes the first band, becomes 5 and lands in the second. The weights must add up
    // to at least 1 for the range to be valid.
    int pick = std::uniform_int_distribution<int>(0, total - 1)(m_random);
    for (const auto& band : m_rules.adEcpmDraw) {
        if (pick < band.weight) {
            const double value =
                std::uniform_real_distribution<double>(band.min, band.max)(m_random);
            // Rounding to two decimals can step past a bound that has more decimals, so the result
            // is clamped back into the band.
            return std::clamp(std::round(value * 100) / 100, band.min, band.max);
        }
        pick -= band.weight;
    }
    return m_rules.adEcpmDraw.back().min;
}

std::optional<AdImpression> AdService::Issue(std::string_view unit,
                                             std::optional<std::string_view> requestedEcpm) {
    AdImpression impression;
    if (requestedEcpm && m_rules.adAllowRequestedEcpm) {
        if (!ParseEcpm(*requestedEcpm, m_rules)) {
            return std::nullopt;
        }
        // The requested text is kept as sent, because the signature covers its exact spelling.
        impression.ecpm = std::string(*requestedEcpm);
    } else {
        // The lock covers just the draw, which advances m_random; the id and the signature need no
        // shared generator.
        std::lock_guard lock(m_mutex);
        impression.ecpm = EcpmText(DrawEcpm());
    }
    impression.transId = "adn-" + RandomHex(16);
    impression.networkName = m_rules.adNetworkName;
    impression.instanceId = std::string(unit);
    impression.sign =
        SignImpression(m_key, impression.transId, impression.networkName, impression.ecpm);
    return impression;
}

bool AdService::Verify(std::string_view transId, std::string_view networkName,
                       std::string_view ecpm, std::string_view sign) const {
    const std::string expected = SignImpression(m_key, transId, networkName, ecpm);
    // CRYPTO_memcmp reads the full given length from both sides, so the sizes must match first.
    // Its running time does not reveal where the texts differ.
    return sign.size() == expected.size() &&
           CRYPTO_memcmp(sign.data(), expected.data(), expected.size()) == 0;
}

}  // namespace sandbox
