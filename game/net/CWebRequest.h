#pragma once
// The single HTTP transport of the game: signed requests to the game API server, unsigned ones
// to the coloring resource service, the RTA query and the real-name check, the download of the
// remote configuration, and avatar pictures. It keeps the bearer token and signing key (in the
// user record), the server clock and the parsed configuration. Every request is a routine that
// the caller starts on a host of its own; handlers run on the main thread.

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "game/framework/core/Singleton.h"
#include "game/framework/utils/DateTime.h"
#include "game/net/NetText.h"
#include "game/net/configJson.h"
#include "game/net/protocol/NetProtocol.h"
#include "platform/api/HttpClient.h"
#include "platform/api/Image.h"

namespace engine {
class Texture;
}  // namespace engine
namespace engine::ui {
class Image;
}  // namespace engine::ui
class SvgHead;

// (envelope, the caller's parameter handed back unchanged)
using WebSaveQueBack = engine::Delegate<void(webRet, std::any)>;
using MobQueBack = engine::Delegate<void(MobDNANetData)>;
using AvatarBack = engine::Delegate<void(const platform::Image&)>;
using JvgBack = engine::Delegate<void(std::shared_ptr<SvgHead>)>;
using TextureBack = engine::Delegate<void(std::shared_ptr<engine::Texture>)>;

class CWebRequest : public Singleton<CWebRequest> {
public:
    // Every request waits at most this long, the RTA query and the real-name check too.
    static constexpr double requestTimeout = 30.0;
    // The largest answers taken, by kind; a longer one fails as a network failure.
    static constexpr std::size_t maxEnvelopeBytes = 2u << 20;
    static constexpr std::size_t maxConfigBytes = 1u << 20;
    static constexpr std::size_t maxImageBytes = 8u << 20;
    static constexpr int retryBudget = 2;
    static inline const std::string httpSuc = "suc";

    std::optional<configJson> Config;
    int retryTimes = retryBudget;
    float retryInterval = 0.3f;
    double startTime = 0;
    double recordGameTime = 0;
    DateTime serverTime = DateTime::MinValue();
    SignedQuery query;
    bool hasAssignServerTime = false;
    std::string ttttk;
    std::string ResponseHeaderTK;
    std::string ResponseHeaderTime;

    // Signed POST; the body is the form of postData (a JSON object for the two JSON paths).
    engine::Routine PostQueue(NetParams postData, std::string apiUrl, WebSaveQueBack callback,
                              std::any customParam = {});
    // Signed GET; the parameters are signed together with "pn" and "v".
    engine::Routine GetQueue(NetParams getParam, std::string apiUrl, WebSaveQueBack callback,
                             std::any customParam = {});
    // GetQueue started on the transport itself.
    void GetQueues(NetParams getParam, std::string apiUrl, WebSaveQueBack callback,
                   std::any customParam = {});
    // Unsigned GET of the coloring resource service.
    engine::Routine BriselResGetQueue(NetParams getParam, std::string apiUrl,
                                      WebSaveQueBack callback, std::any customParam = {});
    // Downloads and keeps the configuration; calls back only when a usable one exists.
    engine::Routine HttpCdnConfigGet(std::string url, engine::Action callback);
    // Unsigned JSON request (the real-name check).
    engine::Routine POSTAuthentication(std::string jsonStr, std::string apiurl,
                                       WebSaveQueBack callback, std::string method = "POST",
                                       std::any customParam = {});
    // The RTA query; an empty record after the retries.
    engine::Routine GetMob(NetParams postData, MobQueBack callback);
    // Downloads a picture (PNG or JPEG) and shows it in the widget as a sprite covering the
    // whole image; on failure, or when the widget is gone by then, nothing changes.
    engine::Routine LoadAvatar(engine::ui::Image* image, std::string url);
    // The same download handing the decoded image to a setter.
    engine::Routine LoadAvatarImage(AvatarBack show, std::string url);
    // A picture file or an image through the picture cache folder (PictureLoader); onComplete
    // runs once with the result, never on failure.
    engine::Routine LoadAssetsJvg(std::string imageUrl, JvgBack onComplete);
    engine::Routine LoadAssetsTexture(std::string imageUrl, TextureBack onComplete);

    // key=value& for each pair sorted by key (ends with "&").
    static std::string DicToStrA(const SignedQuery& map);
    // key=value pairs in insertion order joined by "&".
    static std::string ToUrlParams(const NetParams& map);
    // The request timestamp: the server clock in milliseconds, saturated to 32 bits.
    std::string GetTimestamp() const;
    // The server clock's current date.
    DateTime ServerNow() const;
    // Derives the signing key from an "st" header and stores it; other selectors change nothing.
    void GetHttpSt(const std::string& header);

    // The HTTP client and image decoder of the current World; the client is polled in the
    // frame's input phase from now on. Null detaches.
    static void InstallHttpClient(platform::HttpClient* client,
                                  const platform::ImageCodec* images = nullptr);
    static platform::HttpClient* Http();

private:
    // What a signed answer carries for the whole game: token, signing key, clock, reg date.
    void TakeSignedAnswer(const platform::HttpResponse& response, const std::string& apiUrl,
                          bool isPost);
    void TakeDateHeader(const std::string& header);
    // The retry rule of every request: spends one unit of the shared budget; with some left it
    // waits and runs the request again, otherwise it reports the failure.
    engine::Routine RetryOrFail(double wait, std::function<engine::Routine()> again,
                                std::function<void()> fail);
    // What an envelope request adds to the exchange they all share.
    struct EnvelopeSteps {
        double retryWait = 0.0;
        std::function<engine::Routine()> again;  // the whole request once more
        // Sees a delivered answer before its envelope is read.
        std::function<void(const platform::HttpResponse&)> takeAnswer;
        bool logsFailures = false;   // each failed attempt is logged with its URL
        bool refillsBudget = false;  // a delivered answer restores the retry budget
    };
    // One attempt: a failure goes to the retry rule (the transport failure reaches the
    // callback once the budget is spent); a delivered envelope is handed to the callback.
    engine::Routine ExchangeEnvelope(platform::HttpRequest request, EnvelopeSteps steps,
                                     WebSaveQueBack callback, std::any customParam);
    // One attempt through the installed client; a missing client fails like a network error.
    static std::shared_ptr<platform::HttpCall> Send(platform::HttpRequest request);
    static webRet ParseEnvelope(const platform::HttpResponse& response, bool* parsed);
};
