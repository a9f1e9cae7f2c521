/*
 * Downloads the guide's clips and hands the bytes to their video players. Fetch starts one
 * coroutine per clip on a component that is made on first use and kept in a per-world service
 * beside an optional replacement HTTP client. Each coroutine picks its client, waits for the
 * response, then opens the player if it still exists, or logs the failure.
 */
#include "game/screens/guide/GuideClips.h"

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"

namespace {

using DebugColor = GlobalEnum::DebugColor;

constexpr double kTimeoutSeconds = 30.0;

// Hosts the downloads on a node of its own that lives for the run: the guide's view is
// hidden when it closes, and a routine on it would stop with it.
struct HostRef {
    engine::Ref<engine::Component> host;
    platform::HttpClient* ownClient = nullptr;
};

HostRef& Current() {
    return engine::World::Current().Service<HostRef>();
}

class GuideClipHost : public engine::Component {
protected:
    // Drives the replacement client only; without this poll its requests would not advance. The
    // game's own client is not polled here.
    void Update() override {
        if (platform::HttpClient* own = Current().ownClient) {
            own->Poll();
        }
    }
};

// The reference is checked on each call, so a host that has gone is replaced by a new one.
engine::Component* Host() {
    HostRef& ref = Current();
    if (engine::Component* host = ref.host.Get()) {
        return host;
    }
    engine::Node* node = engine::Node::Create("GuideClips");
    engine::Node::DontDestroyOnLoad(node);
    ref.host = node->AddComponent<GuideClipHost>();
    return ref.host.Get();
}

// The parameters are taken by value because the coroutine outlives the Fetch call that started it.
engine::Routine Download(engine::Ref<engine::video::VideoPlayer> player, std::string url) {
    platform::HttpClient* http = Current().ownClient ? Current().ownClient : CWebRequest::Http();
    if (!http) {
        Tools::Debug(DebugColor::Red, "guide clip not fetched (no HTTP client): " + url);
        co_return;
    }
    platform::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = kTimeoutSeconds;
    // Holding the call in the coroutine keeps it, and the response read below, alive across the
    // wait.
    const std::shared_ptr<platform::HttpCall> call = http->Send(std::move(request));
    co_await *call;
    const platform::HttpResponse& response = call->response();
    if (!response.Succeeded()) {
        const std::string why = response.IsConnectionError()
                                    ? response.error
                                    : "HTTP " + std::to_string(response.status);
        Tools::Debug(DebugColor::Red, "guide clip not fetched (" + why + "): " + url);
        co_return;
    }
    if (engine::video::VideoPlayer* target = player.Get()) {
        // A clip that does not decode is logged by the player.
        target->Open(response.body, url);
    }
}

}  // namespace

namespace GuideClips {

std::string Address(int n) {
    return DeploymentSettings::Current().guideVideoUrl + "/softboot/clip" + std::to_string(n) +
           ".mp4";
}

// The pointer is stored without ownership, so the client must live as long as it is installed.
void InstallHttpClient(platform::HttpClient* client) {
    Current().ownClient = client;
}

void Fetch(engine::video::VideoPlayer* player, std::string url) {
    Host()->StartCoroutine(
        Download(engine::Ref<engine::video::VideoPlayer>(player), std::move(url)));
}

}  // namespace GuideClips
