#pragma once
// The check in front of every signed game API path: the bearer token names a live session (not
// past its lifetime; a rotated-out token only within its grace), the "sg" header must be the MD5
// signature over nonce, timestamp, the decoded query and the session's signing key, and "pn"
// must be the game's package. Accepted calls count towards the
// token's rotation; a rotated token goes back in "tk".

#include <cstdint>
#include <functional>
#include <string>

#include "apps/sandbox/HttpUtil.h"
#include "apps/sandbox/ServerContext.h"

namespace sandbox {

struct SignedCall {
    std::int64_t userId = 0;
    SignedQuery query;
    FormFields form;  // POST form bodies, decoded
};

using SignedHandler =
    std::function<void(const SignedCall&, const httplib::Request&, httplib::Response&)>;

RouteHandler Signed(ServerContext& context, SignedHandler handler);

// Registers a signed route for GET or POST ("GET", "POST").
void AddSigned(httplib::Server& server, ServerContext& context, const char* method,
               const char* path, SignedHandler handler);

}  // namespace sandbox
