// Game API: login, binding and the user's own records.
#include <algorithm>

#include "apps/sandbox/ApiAuth.h"
#include "game/framework/json/Record.h"
#include "game/net/protocol/NetUrl.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/net/protocol/WebRet.h"

namespace sandbox {

namespace {

// The limit is for the text after percent decoding, so a longer encoded body may still pass;
// exactly 262144 bytes is accepted.
constexpr std::size_t kMaxContentBytes = 256 * 1024;

// A sandbox authorisation code names the WeChat account: "<account>" or "<account>.<anything>"
// (several authorisations of one account). Codes starting with "guest-" log in a device without
// WeChat. Letters, digits, "_", "-" and "." only, 64 at most.
bool IsValidCode(std::string_view code) {
    return !code.empty() && code.size() <= 64 && std::all_of(code.begin(), code.end(), [](char c) {
        // Spelled-out ASCII ranges don't depend on the locale and need no care for negative char
        // values, as std::isalnum would.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// Keeps what stands before the first dot, or the whole code when there is none, since substr takes
// npos as "to the end". "bob.2" gives "bob"; ".2" passes IsValidCode but gives an empty account,
// so callers test the result too.
std::string AccountOf(std::string_view code) {
    return std::string(code.substr(0, code.find('.')));
}

// substr shortens itself at the end of the text, so a code of under six characters simply compares
// unequal.
bool IsGuestCode(std::string_view code) {
    return code.substr(0, 6) == "guest-";
}

// The token and signing key travel in headers, while the body is a WXCallBack with its default
// values. Login and a successful Bind both end here, so a client reads new credentials the same
// way from each.
void SendGrant(httplib::Response& res, const LoginGrant& grant) {
    res.set_header(NetHeader::token, grant.token);
    res.set_header(NetHeader::signingKey, grant.stHeader);
    AnswerOk(res, RecordToJson(WXCallBack{}));
}

// There are two ways in: type "refresh" trades the ticket in "uid" for a new grant, and any other
// type is treated as a login by "code". The route is registered with Guarded instead of AddSigned,
// because a client that is logging in has no session to sign with yet.
void Login(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    const FormFields form = ParseForm(req.body);
    if (Field(form, "type") == "refresh") {
        const auto grant = context.store.LoginWithTicket(Field(form, "uid"));
        if (!grant) {
            Answer(res, WebCode::WeChatLoginFailed, "登录凭证已失效");
            return;
        }
        context.Log("login by ticket, user " + std::to_string(grant->userId));
        SendGrant(res, *grant);
        return;
    }
    const std::string code = Field(form, "code");
    if (!IsValidCode(code) || AccountOf(code).empty()) {
        Answer(res, WebCode::WeChatLoginFailed, "微信授权失败");
        context.Log("login refused: bad code " + Redact(code));
        return;
    }
    // A guest code is passed whole, so "guest-a.1" and "guest-a.2" stay different, whereas "bob.1"
    // and "bob.2" both reach the store as "bob". The code is redacted wherever it is logged.
    const LoginGrant grant = IsGuestCode(code) ? context.store.LoginGuest(code)
                                               : context.store.LoginWeChat(AccountOf(code));
    context.Log("login, user " + std::to_string(grant.userId) + ", code " + Redact(code));
    SendGrant(res, grant);
}

// Attaches a WeChat account to the signed-in user; a guest code is refused because it names no
// such account. When the store returns a grant, the client gets a new token and signing key.
// Otherwise the answer carries only the refresh ticket, in refreshUid.
void Bind(ServerContext& context, const SignedCall& call, httplib::Response& res) {
    const std::string code = Field(call.form, "code");
    if (!IsValidCode(code) || IsGuestCode(code) || AccountOf(code).empty()) {
        Answer(res, WebCode::WeChatLoginFailed, "微信授权失败");
        return;
    }
    const BindOutcome outcome = context.store.Bind(call.userId, AccountOf(code));
    if (outcome.grant) {
        SendGrant(res, *outcome.grant);
        return;
    }
    WXCallBack answer;
    answer.refreshUid = outcome.refreshTicket;
    AnswerOk(res, RecordToJson(answer));
}

void UpdateContent(ServerContext& context, const SignedCall& call, const httplib::Request& req,
                   httplib::Response& res) {
    // One pair "content<N>=<JSON text>"; sent plain, the text may hold "&" and "=" itself.
    const std::string_view body = req.body;
    // Only the first "=" separates name from text, so later ones stay in the content.
    const auto equals = body.find('=');
    int index = 0;
    // The missing "=" must be tested first. Once the seven letters of "content" match, equals is
    // at least 7 and the subtraction cannot wrap. For "content3={}" equals is 8, the number text
    // is "3" and index becomes 3.
    if (equals == std::string_view::npos || body.substr(0, 7) != "content" ||
        !ParseInt(body.substr(7, equals - 7), index) || index < 1 || index > 8) {
        Answer(res, SandboxCode::BadRequest, "参数错误");
        return;
    }
    // Decoding comes after the split, so an encoded "=" or "&" in the text cannot be taken for a
    // separator.
    const std::string text = PercentDecode(body.substr(equals + 1));
    if (text.size() > kMaxContentBytes) {
        Answer(res, SandboxCode::BadRequest, "内容过长");
        return;
    }
    context.store.SetContent(call.userId, index, text);
    AnswerOk(res);
}

}  // namespace

// The handlers keep a reference to context, so it must outlive the server's use of them. Indulge
// status, nicknames and risk level come from the context and are the same for each user; the other
// signed routes work on call.userId.
void RegisterApiRoutes(httplib::Server& server, ServerContext& context) {
    server.Post(NetUrl::wxLoginUrl,
                Guarded(context, [&context](const httplib::Request& req, httplib::Response& res) {
                    Login(context, req, res);
                }));
    AddSigned(server, context, "POST", NetUrl::bindWeChat,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  Bind(context, call, res);
              });
    AddSigned(server, context, "GET", NetUrl::userInfoUrl,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, RecordToJson(context.store.UserInfo(call.userId)));
              });
    AddSigned(server, context, "GET", NetUrl::getIndulgeStatus,
              [&context](const SignedCall&, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, RecordToJson(IndulgeStatus{context.options.economy.indulgeStatus}));
              });
    AddSigned(server, context, "GET", NetUrl::userContentUrl,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, RecordToJson(context.store.Content(call.userId)));
              });
    AddSigned(server, context, "POST", NetUrl::userContentUpdateUrl,
              [&context](const SignedCall& call, const httplib::Request& req,
                         httplib::Response& res) { UpdateContent(context, call, req, res); });
    AddSigned(server, context, "GET", NetUrl::userAccountInfoUrl,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, RecordToJson(context.store.AccountInfo(call.userId)));
              });
    AddSigned(server, context, "GET", NetUrl::GetTXUserName,
              [&context](const SignedCall&, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, context.nicknames);
              });
    AddSigned(server, context, "GET", NetUrl::riskLevel,
              [&context](const SignedCall&, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, context.options.economy.riskLevel);
              });
    // Reports are kept, not acted on.
    for (const char* path :
         {NetUrl::SaveAttrCode, NetUrl::userEventSave, NetUrl::uploadUserRiskControl}) {
        // path is captured by value because the loop variable is gone by the time a request
        // arrives.
        AddSigned(server, context, "GET", path,
                  [&context, path](const SignedCall& call, const httplib::Request&,
                                   httplib::Response& res) {
                      // Starting from an explicit object makes a report without parameters "{}"; a
                      // default json value would be written as "null".
                      nlohmann::json params = nlohmann::json::object();
                      for (const auto& [key, value] : call.query) {
                          params[key] = value;
                      }
                      context.store.Report(call.userId, path, params.dump());
                      AnswerOk(res);
                  });
    }
}

}  // namespace sandbox
