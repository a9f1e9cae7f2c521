// The RTA query service and the real-name check service.
#include "apps/sandbox/HttpUtil.h"
#include "apps/sandbox/IdentityNumber.h"
#include "apps/sandbox/ServerContext.h"
#include "game/framework/json/Record.h"
#include "game/net/protocol/NetUrl.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/net/protocol/ServiceForms.h"
#include "platform/api/JsonDepth.h"

namespace sandbox {

namespace {

// The limit counts bytes, not characters: 21 Chinese characters at three UTF-8 bytes each take 63
// and pass, 22 take 66 and are refused.
constexpr std::size_t kMaxNameBytes = 64;

void RtaQuery(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto query = ParseQuery(req.target);
    MobDNANetData answer;
    // A wrong key shows only in the JSON body. No HTTP status is set here, so a client has to read
    // the answer's fields to tell a refusal from a result.
    if (Field(query, "appkey") != context.settings.MobDNAAppKey) {
        answer.error = "invalid appkey";
        answer.r = "2";
        answer.status = 1;
    } else {
        answer.r = "1";
        answer.tags = context.options.economy.deviceRiskTags;
    }
    res.set_content(RecordToText(answer), "application/json;charset=utf-8");
}

void RealNameCheck(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    RealNameRequest request;
    try {
        // Parse errors are caught here so that a malformed body is answered as a bad request; left
        // to Guarded, they would come back as an internal error.
        request = RecordFromText<RealNameRequest>(req.body);
    } catch (const std::exception&) {
        Answer(res, SandboxCode::BadRequest, "请求格式错误");
        return;
    }
    if (request.packageName != context.settings.PackageName) {
        Answer(res, SandboxCode::BadPackage, "应用包名不匹配");
        return;
    }
    // The signature is recomputed from the request's own fields and the configured key, so a
    // change to any of the four signed fields makes it differ. The card number is neither parsed
    // nor logged until the signature matches.
    const std::string expected =
        RealNameRequest::Sign(context.settings.RealNameAppKey, request.packageName, request.name,
                              request.cardNo, request.shushuDistinctId);
    if (request.sign != expected) {
        Answer(res, SandboxCode::BadSignature, "签名校验失败");
        context.Log("real-name check refused: bad sign");
        return;
    }
    context.Log("real-name check for card " + Redact(request.cardNo));
    IdentityInfo info;
    const auto birth = ParseIdentityNumber(request.cardNo);
    const std::string today = DayKey(context.options.clock());
    // The offsets rely on a zero-padded year, month and day with one separator between them:
    // "2024-05-09" gives 2024, 5 and 9.
    const int year = std::stoi(today.substr(0, 4));
    const int month = std::stoi(today.substr(5, 2));
    const int day = std::stoi(today.substr(8, 2));
    // Comparing the texts orders the dates correctly only while both have that same zero-padded
    // form. A birthday equal to today is not in the future.
    const bool inFuture = birth && birth->Text() > today;
    if (request.name.empty() || request.name.size() > kMaxNameBytes || !birth || inFuture) {
        Answer(res, 6000, "身份信息校验失败，请检查姓名和身份证号", RecordToJson(info));
        return;
    }
    info.valid = 1;
    info.birthday = birth->Text();
    // The test above has already ruled out an empty birth. An age of 18 gives 1, 17 gives 0.
    info.adult = AgeOn(*birth, year, month, day) >= 18 ? 1 : 0;
    AnswerOk(res, RecordToJson(info));
}

}  // namespace

// The handlers keep a reference to the context, so it must outlive the server they are registered
// on.
void RegisterServiceRoutes(httplib::Server& server, ServerContext& context) {
    server.Get(ServicePaths::rtaQuery,
               Guarded(context, [&context](const httplib::Request& req, httplib::Response& res) {
                   RtaQuery(context, req, res);
               }));
    server.Post(ServicePaths::realNameCheck,
                Guarded(context, [&context](const httplib::Request& req, httplib::Response& res) {
                    RealNameCheck(context, req, res);
                }));
}

// Loopback only, and only when the options ask for it: POST a JSON object
// {"path": "/user/info", "fault": {...}} to set, {"path": ...} alone to clear one path,
// {} to clear all.
void RegisterAdminRoutes(httplib::Server& server, ServerContext& context) {
    // Registered without Guarded, so a fault set for this path is not applied here and faults can
    // still be cleared. The adminEndpoint option is not tested in this function; the caller has to
    // do that before calling.
    server.Post("/sandbox/admin/faults",
                [&context](const httplib::Request& req, httplib::Response& res) {
                    try {
                        if (!platform::JsonNestingWithin(req.body)) {
                            throw std::runtime_error("nested too deep");
                        }
                        const auto json = nlohmann::json::parse(req.body);
                        if (!json.is_object()) {
                            throw std::runtime_error("expected an object");
                        }
                        if (!json.contains("path")) {
                            context.faults.ClearAll();
                        } else if (!json.contains("fault")) {
                            context.faults.Clear(json.at("path").get<std::string>());
                        } else {
                            // Both arguments are converted before Set runs, so a path that is not
                            // a string or a fault that fails to convert leaves the table
                            // unchanged.
                            context.faults.Set(json.at("path").get<std::string>(),
                                               RecordFromJson<Fault>(json.at("fault")));
                        }
                        AnswerOk(res);
                    } catch (const std::exception& error) {
                        Answer(res, SandboxCode::BadRequest, error.what());
                    }
                });
}

}  // namespace sandbox
