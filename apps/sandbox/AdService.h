#pragma once
// The rewarded-video network's own server, as the sandbox plays it: for every video watched to
// the end it issues an impression (transaction id, network name, eCPM) signed with a key only
// this server holds, and the reward confirmation pays only for impressions whose signature
// checks out. The key comes from the options or is drawn at start; it is never logged.

#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "apps/sandbox/Economy.h"

namespace sandbox {

// Where the network's client reports a video watched to the end (POST form: "unit", and
// "ecpm" to ask for that eCPM); the answer's records are the signed AdImpression.
constexpr const char* kAdImpressionPath = "/adnet/rewarded/impression";

struct AdImpression {
    std::string transId;
    std::string networkName;
    std::string ecpm;  // decimal text, as the confirmation form carries it
    std::string sign;
    std::string instanceId;
};
GAME_RECORD(AdImpression, transId, networkName, ecpm, sign, instanceId)

// Lower-case hex HMAC-SHA256 over the three values, each ended by a newline.
std::string SignImpression(std::string_view key, std::string_view transId,
                           std::string_view networkName, std::string_view ecpm);

class AdService {
public:
    // An empty key draws a fresh random one.
    AdService(const EconomyRules& rules, std::string key);

    // A completed video of ad unit `unit`. `requestedEcpm` (when the rules allow it) fixes the
    // eCPM instead of drawing it; nothing when it is not a valid eCPM.
    std::optional<AdImpression> Issue(std::string_view unit,
                                      std::optional<std::string_view> requestedEcpm);
    bool Verify(std::string_view transId, std::string_view networkName, std::string_view ecpm,
                std::string_view sign) const;

private:
    double DrawEcpm();

    const EconomyRules& m_rules;
    std::string m_key;
    std::mutex m_mutex;  // the server's threads share the generator
    std::mt19937_64 m_random;
};

}  // namespace sandbox
