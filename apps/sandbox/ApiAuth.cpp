/*
 * Wraps route handlers so that they run after a request has passed its token, signature and
 * package checks. Signed builds the wrapper, and AddSigned puts it inside Guarded and registers
 * it. The order matters: the token finds the session, and the session holds the key that the
 * signature is checked with. Each refusal answers and returns at once, so a handler receives a
 * SignedCall with the user id already set. The wrapper refers to the context, which must outlive
 * it.
 */
#include "apps/sandbox/ApiAuth.h"

#include <string_view>

#include "game/net/protocol/WebRet.h"

namespace sandbox {

RouteHandler Signed(ServerContext& context, SignedHandler handler) {
    return [&context, handler = std::move(handler)](const httplib::Request& req,
                                                    httplib::Response& res) {
        SignedCall call;
        call.query = ParseQuery(req.target);
        const std::string authorization = req.get_header_value(NetHeader::authorization);
        const std::string_view prefix = NetHeader::bearerPrefix;
        // Using <= also refuses a header that is the bare prefix, so the token cut out below has
        // at least one character.
        if (authorization.size() <= prefix.size() ||
            std::string_view(authorization).substr(0, prefix.size()) != prefix) {
            Answer(res, SandboxCode::BadToken, "登录已失效，请重新登录");
            context.Log(req.method + " " + req.path + " refused: no token");
            return;
        }
        const std::string token = authorization.substr(prefix.size());
        const auto session = context.store.FindSession(token, context.options.tokenTimes);
        if (!session) {
            Answer(res, SandboxCode::BadToken, "登录已失效，请重新登录");
            context.Log(req.method + " " + req.path + " refused: unknown or expired token " +
                        Redact(token));
            return;
        }
        const std::string nonce = req.get_header_value(NetHeader::nonce);
        const std::string timestamp = req.get_header_value(NetHeader::timestamp);
        const std::string signature = req.get_header_value(NetHeader::signature);
        // The nonce and timestamp are checked before Sign is called, and the expected signature is
        // computed from them, the parsed query and the session's key.
        if (!RequestSigning::IsValidNonce(nonce) || timestamp.empty() ||
            signature != RequestSigning::Sign(nonce, timestamp, call.query, session->signingKey)) {
            Answer(res, SandboxCode::BadSignature, "签名校验失败");
            context.Log(req.method + " " + req.path + " refused: bad signature, user " +
                        std::to_string(session->userId));
            return;
        }
        if (Field(call.query, "pn") != context.settings.PackageName) {
            Answer(res, SandboxCode::BadPackage, "应用包名不匹配");
            return;
        }
        // Uses are counted after the checks, so a refused request does not advance the rotation. A
        // tokenRotateEvery of 0 turns rotation off, and sessions with previousToken set are not
        // counted. When CountUse returns a new token, it travels in a header of this same
        // response.
        if (!session->previousToken && context.options.tokenRotateEvery > 0) {
            if (const auto rotated =
                    context.store.CountUse(token, context.options.tokenRotateEvery)) {
                res.set_header(NetHeader::token, *rotated);
            }
        }
        call.userId = session->userId;
        // For other methods the form stays empty.
        if (req.method == "POST") {
            call.form = ParseForm(req.body);
        }
        context.Log(req.method + " " + req.path + " user " + std::to_string(call.userId));
        handler(call, req, res);
    };
}

void AddSigned(httplib::Server& server, ServerContext& context, const char* method,
               const char* path, SignedHandler handler) {
    auto guarded = Guarded(context, Signed(context, std::move(handler)));
    // The match is exact, and whatever is not "POST" is registered as GET.
    if (std::string_view(method) == "POST") {
        server.Post(path, std::move(guarded));
    } else {
        server.Get(path, std::move(guarded));
    }
}

}  // namespace sandbox
