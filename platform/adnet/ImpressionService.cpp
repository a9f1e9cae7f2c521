/*
 * Posts a form-encoded impression request and later turns the finished call into a
 * RewardedImpression. Request only starts the call; the caller keeps the returned pointer, waits
 * until it is done and passes it to Read, which yields nothing for an unfinished, failed or
 * incomplete answer.
 */
#include "platform/adnet/ImpressionService.h"
#include "platform/api/JsonDepth.h"

#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

// Percent-encodes each byte outside the unreserved set, so "a b&c" becomes "a%20b%26c" and cannot
// split the form's fields. The bytes are unsigned because std::isalnum is undefined for negative
// values.
std::string FormEncode(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<HttpCall> ImpressionService::Request(const std::string& unit,
                                                     const std::string& ecpm) {
    HttpRequest request;
    request.method = "POST";
    request.url = m_url;
    request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    request.body = "unit=" + FormEncode(unit);
    if (!ecpm.empty()) {
        request.body += "&ecpm=" + FormEncode(ecpm);
    }
    request.timeoutSeconds = 10;
    return m_http.Send(std::move(request));
}

std::optional<RewardedImpression> ImpressionService::Read(const HttpCall& call, bool clicked) {
    const HttpResponse& response = call.response();
    if (!call.IsDone() || !response.Succeeded()) {
        return std::nullopt;
    }
    // Nesting depth is checked before parsing, so a too deeply nested body never reaches the
    // parser.
    if (!JsonNestingWithin(std::string_view(reinterpret_cast<const char*>(response.body.data()),
                                            response.body.size()))) {
        return std::nullopt;
    }
    const auto body = nlohmann::json::parse(response.body.begin(), response.body.end(), nullptr,
                                            /*allow_exceptions=*/false);
    // A parse failure gives a discarded value, which is_object() rejects. That test comes first
    // because value() throws on anything but an object.
    if (!body.is_object() || body.value("code", 0) != 6000 || !body.contains("records") ||
        !body["records"].is_object()) {
        return std::nullopt;
    }
    const auto& records = body["records"];
    // A missing or non-string field reads as empty, so an ecpm sent as a JSON number counts as
    // absent.
    const auto text = [&records](const char* key) {
        const auto found = records.find(key);
        return found != records.end() && found->is_string() ? found->get<std::string>()
                                                            : std::string();
    };
    RewardedImpression impression;
    impression.transId = text("transId");
    impression.networkName = text("networkName");
    impression.ecpm = text("ecpm");
    impression.sign = text("sign");
    impression.instanceId = text("instanceId");
    impression.clicked = clicked;
    // These three fields are required; networkName and instanceId may stay empty.
    if (impression.transId.empty() || impression.sign.empty() || impression.ecpm.empty()) {
        return std::nullopt;
    }
    return impression;
}

}  // namespace platform
