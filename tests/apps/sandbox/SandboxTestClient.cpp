/*
 * Sends the tests' requests and makes the folders, catalogue files and identity numbers they use.
 * Get, PostForm and both logins go through Send, which signs if asked and hands the result to
 * Finish; Raw goes to Finish directly. Finish fills the Reply and also takes a new token or
 * signing key from the headers, so each signed request uses the latest ones. A login must
 * therefore come before calls that need a session.
 */
#include "tests/apps/sandbox/SandboxTestClient.h"

#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "apps/sandbox/IdentityNumber.h"
#include "game/net/protocol/SigningKey.h"
#include "game/net/protocol/WebRet.h"

namespace sandbox_test {

// httplib compares header names without regard to case. A missing header gives empty text, which
// Finish takes as nothing to update.
std::string Reply::Header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

Client::Client(const sandbox::Server& server, std::string package)
    : packageName(std::move(package)),
      m_signingKeyOrders(server.ClientSettings(DeploymentSettings{}).signingKeyOrders),
      m_port(server.Port()) {}

SignedQuery Client::BaseQuery(const SignedQuery& params) const {
    SignedQuery query{{"pn", packageName}, {"v", "1.0.0"}};
    for (const auto& [key, value] : params) {
        query.emplace(key, value);
    }
    return query;
}

Reply Client::Finish(const httplib::Result& result) {
    Reply reply;
    // Without an answer the status stays 0 and the body null, so Code() gives 0 and the token and
    // key are kept.
    if (!result) {
        return reply;
    }
    reply.status = result->status;
    reply.text = result->body;
    reply.headers = result->headers;
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.body.is_discarded()) {
        reply.body = nullptr;
    }
    const std::string rotated = reply.Header(NetHeader::token);
    if (!rotated.empty()) {
        token = rotated;
    }
    const std::string st = reply.Header(NetHeader::signingKey);
    if (!st.empty()) {
        // Only a header that decodes with the server's key orders replaces the key; otherwise the
        // old one stays.
        if (const auto key = SigningKey::GetHttpSt(st, m_signingKeyOrders)) {
            signingKey = SigningKey::StoredKey(*key);
        }
    }
    return reply;
}

Reply Client::Send(const std::string& method, const std::string& path, const SignedQuery& query,
                   const std::string& body, const char* contentType, bool sign) {
    httplib::Headers headers;
    if (sign) {
        const std::string nonce = "123456";
        const std::string ts = RequestSigning::saturatedTimestamp;
        // The signature is made from nonce, timestamp, query and key; the body is not part of it.
        // An override replaces the signature alone, and the token still goes out.
        const std::string sg = signatureOverride.empty()
                                   ? RequestSigning::Sign(nonce, ts, query, signingKey)
                                   : signatureOverride;
        headers = {{"ts", ts}, {"nc", nonce}, {"sg", sg}, {"Authorization", "Bearer " + token}};
    }
    std::string target = path;
    std::string joined = RequestSigning::DicToStrA(query);
    // Calling pop_back on an empty string is undefined, hence the check before the last character
    // is dropped.
    if (!joined.empty()) {
        joined.pop_back();
        target += "?" + joined;
    }
    // One connection per request, so copies of a client can be used from several threads.
    httplib::Client http("127.0.0.1", m_port);
    http.set_read_timeout(5, 0);
    // Get passes a null content type, which only the POST line below reads. Any method name other
    // than "GET" ends up there.
    if (method == "GET") {
        return Finish(http.Get(target, headers));
    }
    return Finish(http.Post(target, headers, body, contentType));
}

// Unsigned, as there is no token or key yet. The code enters the form unencoded, so it must not
// contain characters such as & or %.
Reply Client::Login(const std::string& code) {
    return Send("POST", "/login", BaseQuery(), "code=" + code + "&examine=false&androidId=0",
                "application/x-www-form-urlencoded", false);
}

Reply Client::LoginWithTicket(const std::string& ticket) {
    return Send("POST", "/login", BaseQuery(), "type=refresh&uid=" + ticket,
                "application/x-www-form-urlencoded", false);
}

Reply Client::Get(const std::string& path, const SignedQuery& params) {
    return Send("GET", path, BaseQuery(params), "", nullptr, true);
}

Reply Client::PostForm(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& form) {
    return Send("POST", path, BaseQuery(), RequestSigning::ToUrlParams(form),
                "application/x-www-form-urlencoded", true);
}

Reply Client::Raw(const std::string& pathAndQuery) {
    httplib::Client http("127.0.0.1", m_port);
    http.set_read_timeout(5, 0);
    return Finish(http.Get(pathAndQuery));
}

namespace {

// Folders made by TempFolder, removed when the test program ends.
struct TempFolders {
    ~TempFolders() {
        // The overload with an error code reports a failed removal without throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        for (const auto& folder : made) {
            std::filesystem::remove_all(folder, ignored);
        }
    }
    std::vector<std::filesystem::path> made;
};

TempFolders& Made() {
    static TempFolders folders;
    return folders;
}

}  // namespace

std::filesystem::path TempFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string unique = name;
    // Outside a running test there is no test info, and the name stands alone.
    if (info != nullptr) {
        unique += std::string("_") + info->test_suite_name() + "_" + info->name();
    }
    // Parameterised tests have slashes in their names, which would otherwise turn into nested
    // folders.
    for (auto& c : unique) {
        if (c == '/')
            c = '_';
    }
    // The process id keeps builds that run the same test at once apart.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("sandbox_test_" + std::to_string(getpid()) + "_" + unique);
    // Asking twice for one name within a test gives the same folder, emptied again.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Made().made.push_back(folder);
    return folder;
}

std::filesystem::path MakeCatalogue(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "pictures");
    for (const char* name : {"pictures/p1.jvg", "pictures/p1_di.png", "p2.jvg", "p2_line.png"}) {
        // Each file holds its own name, so a test can tell which one was served. The files of p2
        // lie outside "pictures", which covers both kinds of path.
        std::ofstream(folder / name, std::ios::binary) << "bytes of " << name;
    }
    std::ofstream(folder / "manifest.json") << R"([
      {"code": "p1", "cId": 101, "blockCount": 120, "colorCount": 8, "qualityGrade": "sr",
       "sequence": 5, "updateTime": "1000", "jvg": "pictures/p1.jvg", "di": "pictures/p1_di.png"},
      {"code": "p2", "cId": 102, "blockCount": 60, "colorCount": 4, "qualityGrade": "normal",
       "sequence": 3, "updateTime": "2000", "whatDay": "3", "jvg": "p2.jvg", "line": "p2_line.png"}
    ])";
    return folder;
}

std::filesystem::path AssetsDir() {
    return std::filesystem::path(GAME_SOURCE_ROOT) / "assets" / "sandbox";
}

std::string IdentityNumber(const std::string& birth) {
    // Six digits, eight of birth date and three more make 17: "19900101" gives 11010119900101123,
    // and the check character follows. The date is not verified, so an impossible one still gets a
    // matching check character.
    const std::string first17 = "110101" + birth + "123";
    return first17 + sandbox::IdentityCheckCharacter(first17);
}

}  // namespace sandbox_test
