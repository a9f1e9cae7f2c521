#pragma once
// A client for the sandbox tests that talks to the server the way the game does: it logs in,
// keeps the rotating token and the signing key from "tk" and "st", and signs its requests with
// the shared signing rule.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "apps/sandbox/Server.h"
#include "game/net/protocol/RequestSigning.h"

namespace sandbox_test {

struct Reply {
    int status = 0;       // HTTP status, 0 when the request failed
    nlohmann::json body;  // parsed body, null when it is not JSON
    std::string text;
    httplib::Headers headers;

    int Code() const { return body.is_object() ? body.value("code", 0) : 0; }
    std::string Msg() const { return body.is_object() ? body.value("msg", "") : ""; }
    const nlohmann::json& Records() const { return body.at("records"); }
    std::string Header(const std::string& name) const;
};

class Client {
public:
    explicit Client(const sandbox::Server& server,
                    std::string packageName = "com.example.colorgame");

    // POST "/login" with a WeChat authorisation code; keeps token and signing key.
    Reply Login(const std::string& code);
    Reply LoginWithTicket(const std::string& ticket);

    Reply Get(const std::string& path, const SignedQuery& params = {});
    Reply PostForm(const std::string& path,
                   const std::vector<std::pair<std::string, std::string>>& form);
    // Unsigned GET of a full path with query.
    Reply Raw(const std::string& pathAndQuery);

    // The query a signed request carries, with pn and v.
    SignedQuery BaseQuery(const SignedQuery& params = {}) const;

    std::string token;
    std::string signingKey;  // stored (Base64) form
    std::string packageName;
    // Tampering hooks for refusal tests.
    std::string signatureOverride;

private:
    Reply Send(const std::string& method, const std::string& path, const SignedQuery& query,
               const std::string& body, const char* contentType, bool sign);
    Reply Finish(const httplib::Result& result);

    std::array<std::array<int, 6>, 3> m_signingKeyOrders;
    int m_port = 0;
};

// A folder with a small catalogue (two pictures, one of them daily) and its files.
std::filesystem::path MakeCatalogue(const std::filesystem::path& folder);

// A fresh empty folder below the test temp directory.
std::filesystem::path TempFolder(const std::string& name);

// The repository's served assets (game.json and lists).
std::filesystem::path AssetsDir();

// A valid identity number for the birth date (yyyyMMdd) and region/sequence digits.
std::string IdentityNumber(const std::string& birth);

}  // namespace sandbox_test
