#pragma once
// The simulated ad networks' server side: when a rewarded video was watched to the end, the
// network's client asks its server for the impression, which the server signs with a key the
// game never sees (so the game server can check it before it pays). On the desktop and headless
// hosts the server is the sandbox's ad service.
// A backend: may use platform/api and the outside library it wraps.

#include <memory>
#include <optional>
#include <string>

#include "platform/api/AdNetwork.h"
#include "platform/api/HttpClient.h"

namespace platform {

class ImpressionService {
public:
    // `url`: the full address of the server's impression call.
    ImpressionService(HttpClient& http, std::string url) : m_http(http), m_url(std::move(url)) {}

    // Reports a completed video of ad unit `unit`; `ecpm` asks for that eCPM (empty: the
    // server's draw). The answer comes in a later Poll of the HTTP client.
    std::shared_ptr<HttpCall> Request(const std::string& unit, const std::string& ecpm);
    // The impression of a finished call, or nothing when the server gave none. Whether the
    // video was clicked is the client's to say.
    static std::optional<RewardedImpression> Read(const HttpCall& call, bool clicked);

private:
    HttpClient& m_http;
    std::string m_url;
};

}  // namespace platform
