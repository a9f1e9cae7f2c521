#pragma once
// What every host of the whole game sets up around it and takes down after it: the stores in
// the data directory, the deployment settings, the embedded sandbox backend (unless the
// settings name a server), the HTTP client, the image codecs, the palette and the analytics
// log (analytics.log in the data directory, so a play's funnel can be read afterwards), and the
// link to the ad network's server that the host's ad network gets its impressions from.

#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/ImpressionService.h"
#include "platform/analytics/AnalyticsSinks.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/image/ImageCodecs.h"

namespace sandbox {
class Server;
}

namespace colorgame {

class GameSession {
public:
    using Log = std::function<void(const std::string&)>;

    // Installs everything in the current World (which must outlive the session). Throws when
    // the embedded backend cannot be started.
    explicit GameSession(Log log);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The code a host's WeChat approval answers with: this installation's sandbox account,
    // made once and kept in the preferences.
    const std::string& accountCode() const { return m_accountCode; }

    platform::CurlHttpClient& client() { return m_client; }
    platform::StdImageCodec& codec() { return m_codec; }
    // The ad network's server link (the sandbox's ad service, or the named server's), for the
    // host's ad network.
    platform::ImpressionService& impressions() { return *m_impressions; }
    // The embedded backend, or null when the settings name a server.
    sandbox::Server* server() { return m_server.get(); }

    // Registers the boot scenes and loads the first one (the consent screen).
    void LoadBootScenes();

    // After the host reported the quit: saves the preferences, lets go of the picture, runs
    // one last frame (`runFrame`) so destroyed objects are freed, waits up to 2 s for answers
    // still in flight, then takes the network (its kept connections too) and the backend
    // down. Idempotent; the destructor calls it without a frame.
    void Shutdown(const std::function<void()>& runFrame);

private:
    void StartServer();

    Log m_log;
    std::unique_ptr<platform::FileAnalyticsSink> m_analytics;
    std::unique_ptr<sandbox::Server> m_server;
    platform::StdImageCodec m_codec;
    platform::CurlHttpClient m_client;
    std::unique_ptr<platform::ImpressionService> m_impressions;
    std::string m_accountCode;
    bool m_shutDown = false;
};

}  // namespace colorgame
