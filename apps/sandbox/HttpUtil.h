#pragma once
// Request parsing and answer helpers shared by the sandbox's routes. Query and form values are
// percent-decoded, and a "+" stays a "+": a client that sends its values plain and one that
// encodes them both arrive at the same values, the ones they signed.

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/net/protocol/RequestSigning.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace sandbox {

// Result codes of the sandbox's own refusals (any code but 6000 is a failure to the game).
struct SandboxCode {
    static constexpr int BadRequest = 4000;
    static constexpr int BadSignature = 4010;
    static constexpr int BadToken = 4011;
    static constexpr int BadPackage = 4012;
    // A rewarded-video impression the ad network did not sign (forged, altered or unknown).
    static constexpr int BadImpression = 4013;
    static constexpr int Refused = 7100;
    static constexpr int Internal = 5000;
};

using FormFields = std::map<std::string, std::string, std::less<>>;

// The query of a request target ("/path?a=1&b=2"), decoded; a repeated key keeps its first value.
SignedQuery ParseQuery(std::string_view target);
// "a=1&b=2", decoded like the query.
FormFields ParseForm(std::string_view body);
std::string PercentDecode(std::string_view text);

// The value, or "" when absent.
std::string Field(const FormFields& fields, std::string_view key);
std::string Field(const SignedQuery& query, std::string_view key);

// Writes an envelope answer.
void Answer(httplib::Response& res, int code, std::string_view msg,
            const nlohmann::json& records = nullptr);
inline void AnswerOk(httplib::Response& res, const nlohmann::json& records = nullptr) {
    Answer(res, 6000, "success", records);
}

// A secret for logs: its first four characters and its length.
std::string Redact(std::string_view secret);

// Parses a decimal int; nothing for anything else.
bool ParseInt(std::string_view text, int& value);

}  // namespace sandbox
