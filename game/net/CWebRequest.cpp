/*
 * Builds the game's HTTP requests, sends them through the client installed for the current World,
 * and turns each answer into a callback. The envelope requests build a request plus an
 * EnvelopeSteps and hand both to ExchangeEnvelope, which waits, sends failures to RetryOrFail and
 * passes delivered answers to takeAnswer before the callback. GetMob shares the retry rule, while
 * the configuration and avatar downloads make one attempt. The retry budget and the query member
 * belong to the one transport object, so requests share them. A signed answer updates the token,
 * key and clock that later requests are signed with.
 */
#include "game/net/CWebRequest.h"

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/analytics/CAnalytics.h"
#include "game/coloring/PictureLoader.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"

namespace {

using Color = GlobalEnum::DebugColor;
constexpr const char* jsonType = "application/json;charset=utf-8";
constexpr double postRetryWait = 0.3;
constexpr double authenticationRetryWait = 1.0;

// One record per World. Both pointers are borrowed: nothing here deletes them, so their owner must
// keep them alive until others, or null, are installed.
struct NetServices {
    platform::HttpClient* http = nullptr;
    const platform::ImageCodec* images = nullptr;
    bool polling = false;
};

NetServices& Services() {
    return engine::World::Current().Service<NetServices>();
}

double EngineNow() {
    return engine::Time::Current().time;
}

// The query as the wire carries it: sorted like the signed text, values percent-encoded.
std::string EncodedQuery(const SignedQuery& query, bool keepTrailingAmpersand) {
    std::string text;
    for (const auto& [key, value] : query) {
        text += NetText::PercentEncode(key) + "=" + NetText::PercentEncode(value) + "&";
    }
    // Separators inside a value are already written as %26, so this strips only the trailing
    // joiner: {pn: a, v: 1} becomes "pn=a&v=1", or "pn=a&v=1&" when the ampersand is kept.
    if (!keepTrailingAmpersand) {
        while (!text.empty() && text.back() == '&') {
            text.pop_back();
        }
    }
    return text;
}

bool IsJsonBodyPath(const std::string& apiUrl) {
    return apiUrl == NetUrl::getdrawAppoint || apiUrl == NetUrl::sdkPortrait;
}

std::string TextOf(const std::vector<std::uint8_t>& body) {
    return std::string(body.begin(), body.end());
}

// The transport's own message wins; without one the status is shown, for example "HTTP 404".
std::string FailureText(const platform::HttpResponse& response) {
    return response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
}

std::string SignedKey() {
    UserData* user = UserData::Instance();
    return user ? user->tttk : std::string();
}

std::string BearerToken() {
    UserData* user = UserData::Instance();
    return user ? user->authorizationToken : std::string();
}

void AddSignedHeaders(platform::HttpRequest& request, const std::string& timestamp,
                      const std::string& nonce, const std::string& signature,
                      const std::string& token) {
    request.headers.push_back({NetHeader::timestamp, timestamp});
    request.headers.push_back({NetHeader::nonce, nonce});
    request.headers.push_back({NetHeader::signature, signature});
    request.headers.push_back({NetHeader::authorization, NetHeader::bearerPrefix + token});
}

std::string NewNonce() {
    return std::to_string(Tools::SysRandom(RequestSigning::nonceMin, RequestSigning::nonceEnd));
}

// Every request has the same time limit, so a stalled peer cannot hold one forever.
platform::HttpRequest NewRequest(std::string method, std::string url,
                                 std::size_t maxAnswer = CWebRequest::maxEnvelopeBytes) {
    platform::HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.timeoutSeconds = CWebRequest::requestTimeout;
    request.maxResponseBytes = maxAnswer;
    return request;
}

// Every signed query starts with the package and the version.
void StartSignedQuery(SignedQuery& query) {
    // Entries left in the shared member would otherwise be signed and sent with this request.
    query.clear();
    query["pn"] = GlobalConfig::PackageName();
    query["v"] = GlobalConfig::Versions;
}

void Answer(const WebSaveQueBack& callback, const webRet& wrj, const std::any& customParam) {
    // Callers may pass an empty delegate when they do not need the answer.
    if (!callback.IsEmpty()) {
        callback(wrj, customParam);
    }
}

// The failure handler of the envelope requests: the transport's own failure code.
std::function<void()> ReportFailure(WebSaveQueBack callback, std::any customParam) {
    // The handler runs after one or more waits, so it holds its own copies of the callback and the
    // parameter.
    return [callback = std::move(callback), customParam = std::move(customParam)] {
        webRet failed;
        failed.code = WebCode::TransportFailure;
        Answer(callback, failed, customParam);
    };
}

}  // namespace

void CWebRequest::InstallHttpClient(platform::HttpClient* client,
                                    const platform::ImageCodec* images) {
    NetServices& services = Services();
    services.http = client;
    services.images = images;
    // The phase handler is added once for these services. A later install only swaps the pointers,
    // and because the handler looks the client up on each run, installing null stops the polling
    // without removing the handler.
    if (!services.polling) {
        services.polling = true;
        engine::Engine::Current().loop().AddPhaseHandler(
            engine::FramePhase::Input, engine::Action::Keyed(&services, [] {
                if (platform::HttpClient* http = Services().http) {
                    http->Poll();
                }
            }));
    }
}

platform::HttpClient* CWebRequest::Http() {
    return Services().http;
}

std::shared_ptr<platform::HttpCall> CWebRequest::Send(platform::HttpRequest request) {
    if (platform::HttpClient* http = Http()) {
        return http->Send(std::move(request));
    }
    // Returning a call that is already finished lets callers await it as usual, so a missing
    // client goes through the same failure path, retries included.
    auto call = std::make_shared<platform::HttpCall>();
    platform::HttpResponse response;
    response.error = "no HTTP client";
    call->Finish(std::move(response));
    return call;
}

// An unreadable body gives the same failure code as a lost connection. It is not retried, though,
// because the answer itself was delivered.
webRet CWebRequest::ParseEnvelope(const platform::HttpResponse& response, bool* parsed) {
    try {
        webRet wrj = ServerRecordFromText<webRet>(TextOf(response.body));
        *parsed = true;
        return wrj;
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string("answer is not an envelope: ") + e.what());
        *parsed = false;
        webRet failed;
        failed.code = WebCode::TransportFailure;
        return failed;
    }
}

std::string CWebRequest::DicToStrA(const SignedQuery& map) {
    return RequestSigning::DicToStrA(map);
}

std::string CWebRequest::ToUrlParams(const NetParams& map) {
    return RequestSigning::ToUrlParams(map.pairs());
}

DateTime CWebRequest::ServerNow() const {
    // The last server date is carried forward by the engine time elapsed since it was taken. With
    // 12:00:00 recorded at engine time 100, a call at 130 gives 12:00:30. Before the first signed
    // answer the Tools clock is used instead.
    if (hasAssignServerTime) {
        return serverTime.AddSeconds(EngineNow() - recordGameTime);
    }
    return Tools::GetServerDate();
}

std::string CWebRequest::GetTimestamp() const {
    return std::to_string(Tools::ConvertDateTimeInt(ServerNow()));
}

// Requests are signed with the key in the user record, not with ttttk. Without a user record the
// derived key stays in ttttk and does not reach SignedKey.
void CWebRequest::GetHttpSt(const std::string& header) {
    const auto key = SigningKey::GetHttpSt(header, DeploymentSettings::Current().signingKeyOrders);
    if (!key) {
        return;  // unknown selector: the stored key stays
    }
    ttttk = *key;
    UserData* user = UserData::Instance();
    if (user == nullptr) {
        Tools::Debug(Color::Red, "UserData Not Inited!!");
        return;
    }
    // An empty derived key has already replaced ttttk, but the stored signing key is left as it
    // was.
    if (!key->empty()) {
        user->Set(&UserData::tttk, SigningKey::StoredKey(*key));
    }
}

void CWebRequest::TakeDateHeader(const std::string& header) {
    ResponseHeaderTime = header;
    const double now = EngineNow();
    // A missing or unreadable date keeps the clock running from its current value.
    serverTime = header.empty() ? ServerNow() : Tools::ObjToDateTime(header);
    // This must follow the serverTime assignment, because ServerNow still needs the old base. With
    // 12:00:00 recorded at 100 and now at 130, the fallback gives 12:00:30; moving the base first
    // would give about 12:00:00 and lose the 30 seconds.
    recordGameTime = now;
    startTime = now;
    hasAssignServerTime = true;
    Tools::SetServerClock(serverTime, now);
}

// Runs for delivered signed answers before their callback, so a request started from that callback
// already uses the new token, key and clock.
void CWebRequest::TakeSignedAnswer(const platform::HttpResponse& response,
                                   const std::string& apiUrl, bool isPost) {
    UserData* user = UserData::Instance();
    if (const std::string* tk = response.Header(NetHeader::token); tk && !tk->empty()) {
        ResponseHeaderTK = *tk;
        // The token is written to the user record only when it differs from the stored one;
        // ResponseHeaderTK is updated either way.
        if (user != nullptr && *tk != user->authorizationToken) {
            user->Set(&UserData::authorizationToken, *tk);
        }
    }
    // A signing key is accepted only from the answers to the login and WeChat binding POSTs; the
    // same header on another path is ignored.
    if (isPost && (apiUrl == NetUrl::wxLoginUrl || apiUrl == NetUrl::bindWeChat)) {
        if (const std::string* st = response.Header(NetHeader::signingKey); st && !st->empty()) {
            GetHttpSt(*st);
        }
    }
    const std::string* date = response.Header(NetHeader::date);
    // The clock has to be set before the registration step below, which stores serverTime.
    TakeDateHeader(date ? *date : std::string());
    // The registration time is taken from the first signed answer that arrives while a user record
    // exists. Without a record the flag stays unset, so a later answer can still do it.
    if (!OnlyOnce::get(GlobalEnum::OnlyOnceKey::firstLoginTime) && user != nullptr) {
        user->SetRegTime(serverTime);
        user->needsave = true;
        OnlyOnce::set(GlobalEnum::OnlyOnceKey::firstLoginTime);
    }
}

// Not a coroutine itself: the nonce, timestamp and signature are fixed when it is called, and only
// the exchange is left to the returned routine. That also keeps the shared query member from being
// touched by another request halfway through. The signature covers "pn" and "v", while postData
// travels in the body.
engine::Routine CWebRequest::PostQueue(NetParams postData, std::string apiUrl,
                                       WebSaveQueBack callback, std::any customParam) {
    StartSignedQuery(query);
    const std::string nonce = NewNonce();
    const std::string timestamp = GetTimestamp();
    const bool login = apiUrl == NetUrl::wxLoginUrl;

    platform::HttpRequest request =
        NewRequest("POST", globalData::formalUrl() + apiUrl + "?" + EncodedQuery(query, false));
    if (IsJsonBodyPath(apiUrl)) {
        // The ordered object keeps the pairs in insertion order, and each value is written as a
        // JSON string, numbers included. Values must be valid UTF-8, because dump() throws on
        // other bytes.
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        for (const auto& [key, value] : postData.pairs()) {
            body[key] = value;
        }
        request.body = body.dump();
        request.headers.push_back({"Content-Type", jsonType});
    } else {
        request.body = NetText::EncodePairs(postData.pairs());
        request.headers.push_back(
            {"Content-Type", std::string("application/") + "x-www-form-urlencoded"});
    }
    // Login goes out without the four signature headers; its answer is one of those that deliver
    // the signing key.
    if (!login) {
        AddSignedHeaders(request, timestamp, nonce,
                         RequestSigning::Sign(nonce, timestamp, query, SignedKey()), BearerToken());
    }
    query.clear();

    EnvelopeSteps steps;
    steps.retryWait = postRetryWait;
    // The lambda holds copies because the originals are moved away below. Calling PostQueue again,
    // instead of resending the old request, gives the retry a new nonce and timestamp and whatever
    // token and key are stored by then.
    steps.again = [this, postData, apiUrl, callback, customParam] {
        return PostQueue(postData, apiUrl, callback, customParam);
    };
    steps.takeAnswer = [this, apiUrl](const platform::HttpResponse& response) {
        TakeSignedAnswer(response, apiUrl, true);
    };
    return ExchangeEnvelope(std::move(request), std::move(steps), std::move(callback),
                            std::move(customParam));
}

// Like PostQueue, this builds and signs at the call. The caller's parameters go into the signed
// query, so the text that is signed and the URL come from the same map.
engine::Routine CWebRequest::GetQueue(NetParams getParam, std::string apiUrl,
                                      WebSaveQueBack callback, std::any customParam) {
    StartSignedQuery(query);
    for (const auto& [key, value] : getParam.pairs()) {
        query.emplace(key, value);  // a caller cannot replace "pn" or "v"
    }
    const std::string nonce = NewNonce();
    const std::string timestamp = GetTimestamp();
    // Signing has to happen before query is cleared below.
    const std::string signature = RequestSigning::Sign(nonce, timestamp, query, SignedKey());
    const std::string token = BearerToken();

    platform::HttpRequest request =
        NewRequest("GET", globalData::formalUrl() + apiUrl + "?" + EncodedQuery(query, false));
    request.headers.push_back({"Content-Type", jsonType});
    AddSignedHeaders(request, timestamp, nonce, signature, token);
    Tools::Debug(Color::Red, "url == " + request.url);
    // The token is logged in its redacted form, as its first few characters at most and its
    // length.
    Tools::Debug(Color::Red, "ts == " + timestamp + "; nc == " + nonce + " ; sg == " + signature +
                                 " ; Authorization == " + NetHeader::bearerPrefix +
                                 NetText::Redact(token));
    query.clear();

    EnvelopeSteps steps;
    steps.retryWait = retryInterval;
    steps.again = [this, getParam, apiUrl, callback, customParam] {
        return GetQueue(getParam, apiUrl, callback, customParam);
    };
    steps.takeAnswer = [this, apiUrl](const platform::HttpResponse& response) {
        TakeSignedAnswer(response, apiUrl, false);
    };
    // A delivered GET gives later requests the full budget again; a delivered POST leaves the
    // count unchanged.
    steps.refillsBudget = true;
    return ExchangeEnvelope(std::move(request), std::move(steps), std::move(callback),
                            std::move(customParam));
}

void CWebRequest::GetQueues(NetParams getParam, std::string apiUrl, WebSaveQueBack callback,
                            std::any customParam) {
    StartCoroutine(GetQueue(std::move(getParam), std::move(apiUrl), std::move(callback),
                            std::move(customParam)));
}

// Adds no "pn", "v" or signature headers and sets no takeAnswer, so its answers leave the token
// and the server clock alone. The query keeps its trailing ampersand, as in "a=1&b=2&".
engine::Routine CWebRequest::BriselResGetQueue(NetParams getParam, std::string apiUrl,
                                               WebSaveQueBack callback, std::any customParam) {
    query.clear();
    for (const auto& [key, value] : getParam.pairs()) {
        query.emplace(key, value);
    }
    platform::HttpRequest request =
        NewRequest("GET", globalData::briselResUrl() + apiUrl + "?" + EncodedQuery(query, true));
    Tools::Debug(Color::Normal, "***微信登录：拉取资源接口" + apiUrl + " 的Url == " + request.url);
    query.clear();

    EnvelopeSteps steps;
    steps.retryWait = retryInterval;
    steps.again = [this, getParam, apiUrl, callback, customParam] {
        return BriselResGetQueue(getParam, apiUrl, callback, customParam);
    };
    steps.logsFailures = true;
    steps.refillsBudget = true;
    return ExchangeEnvelope(std::move(request), std::move(steps), std::move(callback),
                            std::move(customParam));
}

// A coroutine whose parameters are taken by value, so they live in its frame across the waits.
// Each chain of attempts ends in one report: a failed attempt leaves it to the retry, a delivered
// one calls back itself.
engine::Routine CWebRequest::ExchangeEnvelope(platform::HttpRequest request, EnvelopeSteps steps,
                                              WebSaveQueBack callback, std::any customParam) {
    // Copied first, because the request is moved into Send and the failure log still needs the
    // URL.
    const std::string url = request.url;
    const auto call = Send(std::move(request));
    co_await *call;
    // The reference points into the call object, which the local shared pointer keeps alive until
    // the routine ends.
    const platform::HttpResponse& response = call->response();
    if (!response.Succeeded()) {
        if (steps.logsFailures) {
            Tools::Debug(Color::Red, "web请求错误:" + FailureText(response) + "," + url);
        }
        engine::Routine retry = RetryOrFail(steps.retryWait, std::move(steps.again),
                                            ReportFailure(callback, customParam));
        co_await std::move(retry);
        // Without this return a failed attempt would go on to parse its own answer and call back a
        // second time.
        co_return;
    }
    if (steps.takeAnswer) {
        steps.takeAnswer(response);
    }
    if (steps.refillsBudget) {
        // Restored before the callback runs, so a request started there has the full budget of 2.
        retryTimes = retryBudget;
    }
    bool parsed = false;
    Answer(callback, ParseEnvelope(response, &parsed), customParam);
}

// With a budget of 2, the first failure leaves 1 and runs the request again after the wait; a
// second leaves 0 and calls fail. The count is shared, so if two requests fail together, the first
// is retried and the second is reported at once.
engine::Routine CWebRequest::RetryOrFail(double wait, std::function<engine::Routine()> again,
                                         std::function<void()> fail) {
    --retryTimes;
    if (retryTimes > 0) {
        co_await engine::WaitSeconds{wait};
        engine::Routine next = again();
        co_await std::move(next);
        co_return;
    }
    fail();
}

// Makes one attempt and then falls back, first to the configuration already in memory, then to the
// saved copy. The callback stays silent when none is usable, so a caller cannot count on being
// called.
engine::Routine CWebRequest::HttpCdnConfigGet(std::string url, engine::Action callback) {
    const auto call = Send(NewRequest("GET", url, maxConfigBytes));
    co_await *call;
    const platform::HttpResponse& response = call->response();
    startTime = EngineNow();
    if (!response.Succeeded()) {
        Tools::Debug(Color::Red, "Http获取远程参数返回失败了" + FailureText(response));
    } else {
        if (const std::string* date = response.Header(NetHeader::date); date && !date->empty()) {
            serverTime = Tools::ObjToDateTime(*date);
            Tools::SetServerClock(serverTime, startTime);
        }
        const std::string body = TextOf(response.body);
        if (body.find(httpSuc) != std::string::npos) {
            try {
                // If parsing throws, the assignment does not happen and an earlier configuration
                // survives.
                Config = configJson::Parse(body);
                // Only a configuration whose state is "suc" replaces the saved copy used as the
                // fallback.
                if (Config->state == httpSuc) {
                    tbl_db::save(Config->ToString(), configJson::lan_sys());
                }
            } catch (const std::exception& e) {
                Tools::Debug(Color::Red, std::string("game.json does not parse: ") + e.what());
            }
        }
    }
    if (!Config) {
        const std::string saved = tbl_db::read(configJson::lan_sys());
        // The saved text is searched for "suc" with its quotes, a stricter test than the plain
        // search in the downloaded body.
        if (!saved.empty() && saved.find("\"" + httpSuc + "\"") != std::string::npos) {
            try {
                Config = configJson::ParseSaved(saved);
            } catch (const std::exception& e) {
                Tools::Debug(Color::Red,
                             std::string("saved game.json does not parse: ") + e.what());
            }
        }
    }
    if (Config) {
        CAnalytics::SetLevelX(Config->levelX);
    }
    // A configuration below the minimum version still stays in Config and sets the analytics
    // level, but does not trigger the callback.
    if (Config && Config->ver >= globalData::allowMinVerGameJson() && !callback.IsEmpty()) {
        callback();
    }
}

// Here apiurl is the complete address; no server prefix or query is added. With no takeAnswer
// step, the answer does not affect the token or the clock.
engine::Routine CWebRequest::POSTAuthentication(std::string jsonStr, std::string apiurl,
                                                WebSaveQueBack callback, std::string method,
                                                std::any customParam) {
    platform::HttpRequest request = NewRequest(method, apiurl);
    request.body = jsonStr;
    request.headers.push_back({"Content-Type", jsonType});

    EnvelopeSteps steps;
    steps.retryWait = authenticationRetryWait;
    steps.again = [this, jsonStr, apiurl, callback, method, customParam] {
        return POSTAuthentication(jsonStr, apiurl, callback, method, customParam);
    };
    return ExchangeEnvelope(std::move(request), std::move(steps), std::move(callback),
                            std::move(customParam));
}

engine::Routine CWebRequest::GetMob(NetParams postData, MobQueBack callback) {
    platform::HttpRequest request = NewRequest(
        "GET", globalData::MobDNAUrlHead() + "?" + NetText::EncodePairs(postData.pairs()));
    // Get returns an empty string when "appkey" is absent, and RedactAll skips empty secrets.
    Tools::Debug(Color::Red,
                 "GetMob Url:" + NetText::RedactAll(request.url, {postData.Get("appkey")}));
    const auto call = Send(std::move(request));
    co_await *call;
    const platform::HttpResponse& response = call->response();
    if (!response.Succeeded()) {
        // Once the budget is spent the callback gets an empty record, the same result as for an
        // answer that does not parse, so it cannot tell the two apart.
        engine::Routine retry = RetryOrFail(
            retryInterval, [this, postData, callback] { return GetMob(postData, callback); },
            [callback] {
                if (!callback.IsEmpty()) {
                    callback(MobDNANetData{});
                }
            });
        co_await std::move(retry);
        co_return;
    }
    retryTimes = retryBudget;
    MobDNANetData data;
    try {
        data = ServerRecordFromText<MobDNANetData>(TextOf(response.body));
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string("RTA answer does not parse: ") + e.what());
        data = MobDNANetData{};
    }
    if (!callback.IsEmpty()) {
        callback(data);
    }
}

engine::Routine CWebRequest::LoadAvatarImage(AvatarBack show, std::string url) {
    const auto call = Send(NewRequest("GET", url, maxImageBytes));
    co_await *call;
    const platform::HttpResponse& response = call->response();
    const platform::ImageCodec* images = Services().images;
    // A failed download or a missing decoder ends the routine without calling show and without a
    // retry.
    if (!response.Succeeded() || images == nullptr) {
        co_return;
    }
    try {
        const platform::Image image = images->Decode(response.body);
        if (!show.IsEmpty()) {
            // The image is a local passed by reference, so a handler that needs it after returning
            // must copy it.
            show(image);
        }
    } catch (const platform::ImageError& e) {
        Tools::Debug(Color::Red, std::string("avatar does not decode: ") + e.what());
    }
}

engine::Routine CWebRequest::LoadAvatar(engine::ui::Image* image, std::string url) {
    // Built before the wait: temporaries inside a co_await operand are fragile in GCC 12.
    const engine::Ref<engine::ui::Image> widget(image);
    // The URL is moved into the download below, so the sprite's name needs its own copy.
    const std::string name = url;
    AvatarBack show = AvatarBack::Keyed(image, [widget, name](const platform::Image& picture) {
        engine::ui::Image* target = widget.Get();
        if (target == nullptr) {
            return;  // the widget went away meanwhile
        }
        auto texture = std::make_shared<engine::Texture>(picture);
        const engine::Rect whole{0, 0, static_cast<float>(picture.width),
                                 static_cast<float>(picture.height)};
        target->sprite = std::make_shared<engine::ui::Sprite>(name, std::move(texture), whole);
    });
    engine::Routine load = LoadAvatarImage(std::move(show), std::move(url));
    co_await std::move(load);
}

engine::Routine CWebRequest::LoadAssetsJvg(std::string imageUrl, JvgBack onComplete) {
    return PictureLoader::LoadAssetsJvg(std::move(imageUrl), std::move(onComplete));
}

engine::Routine CWebRequest::LoadAssetsTexture(std::string imageUrl, TextureBack onComplete) {
    return PictureLoader::LoadAssetsTexture(std::move(imageUrl), std::move(onComplete));
}
