// What the signed transport puts on the wire, checked in a loopback server that keeps every
// request as it arrived. Signatures are recomputed here with OpenSSL.

#include <gtest/gtest.h>

#include <set>

#include "game/framework/config/GlobalConfig.h"
#include "game/persistence/OnlyOnce.h"
#include "tests/game/net/NetFixture.h"
#include "tests/support/CaptureServer.h"

namespace {

class SignedWireTest : public NetTest {
protected:
    SignedWireTest() {
        globalData::formalUrl() = server.BaseUrl();
        globalData::briselResUrl() = server.BaseUrl();
        user().Set(&UserData::tttk, std::string("c2lnbmluZ2tleQ=="));
        user().Set(&UserData::authorizationToken, std::string("token-0123456789abcdef"));
        user().needsave = false;
    }

    // Runs one request and returns what it did.
    webRet Call(engine::Routine routine) {
        Run(std::move(routine));
        return last;
    }
    WebSaveQueBack Record() {
        return WebSaveQueBack::Keyed(this, [this](webRet wrj, std::any) {
            last = std::move(wrj);
            ++calls;
        });
    }

    CaptureServer server;
    webRet last;
    int calls = 0;
};

TEST(Md5Vectors, OpenSslMatchesThePublishedDigests) {
    // RFC 1321 test suite: the digest used for the expected signatures below is the real one.
    EXPECT_EQ(OpenSslMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(OpenSslMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(OpenSslMd5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST_F(SignedWireTest, GetSignsItsParametersWithPnAndVInKeyOrder) {
    NetParams params{{"sceneCode", "tuse_ExtraReward1"}, {"index", "2"}, {"pn", "evil.package"}};
    Call(web().GetQueue(params, NetUrl::getSceneRewardV2, Record()));
    ASSERT_EQ(calls, 1);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const CapturedRequest& r = requests[0];
    const std::string pn = GlobalConfig::PackageName();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.Path(), NetUrl::getSceneRewardV2);
    // The caller's "pn" is dropped; no trailing "&".
    EXPECT_EQ(r.Query(), "index=2&pn=" + pn + "&sceneCode=tuse_ExtraReward1&v=1.0.0");

    const std::string nc = r.Header("nc");
    const std::string expected =
        OpenSslMd5("nonce=" + nc + "&timestamp=2147483647&index=2&pn=" + pn +
                   "&sceneCode=tuse_ExtraReward1&v=1.0.0&key=" + "c2lnbmluZ2tleQ==");
    EXPECT_EQ(r.Header("sg"), expected);
    EXPECT_EQ(r.Header("ts"), "2147483647");
    EXPECT_EQ(r.Header("Authorization"), "Bearer token-0123456789abcdef");

    // The game's headers in their order.
    std::vector<std::string> names;
    for (const auto& [name, value] : r.headers) {
        if (name == "Content-Type" || name == "ts" || name == "nc" || name == "sg" ||
            name == "Authorization") {
            names.push_back(name);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "ts", "nc", "sg", "Authorization"}));
    EXPECT_EQ(r.Header("Content-Type"), "application/json;charset=utf-8");
}

TEST_F(SignedWireTest, ValuesAreEncodedOnTheWireAndSignedPlain) {
    const std::string content = R"({"a":"x&y=z","b":"1+1","c":"50%"})";
    Call(web().GetQueue({{"data", content}}, NetUrl::userEventSave, Record()));
    Call(web().PostQueue({{"content2", content}, {"note", "a b"}}, NetUrl::userContentUpdateUrl,
                         Record()));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string encoded =
        "%7B%22a%22%3A%22x%26y%3Dz%22%2C%22b%22%3A%221%2B1%22%2C%22c%22"
        "%3A%2250%25%22%7D";
    EXPECT_EQ(requests[0].Query(),
              "data=" + encoded + "&pn=" + GlobalConfig::PackageName() + "&v=1.0.0");
    const std::string nc = requests[0].Header("nc");
    EXPECT_EQ(requests[0].Header("sg"),
              OpenSslMd5("nonce=" + nc + "&timestamp=2147483647&data=" + content +
                         "&pn=" + GlobalConfig::PackageName() + "&v=1.0.0&key=c2lnbmluZ2tleQ=="));
    EXPECT_EQ(requests[1].body, "content2=" + encoded + "&note=a%20b");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(SignedWireTest, LoginCarriesNoSignatureAndItsFormInOrder) {
    Call(web().PostQueue({{"code", "wx-code.1"}, {"examine", "false"}, {"androidId", "0"}},
                         NetUrl::wxLoginUrl, Record()));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const CapturedRequest& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Query(), "pn=" + GlobalConfig::PackageName() + "&v=1.0.0");
    EXPECT_EQ(r.body, "code=wx-code.1&examine=false&androidId=0");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    for (const char* name : {"ts", "nc", "sg", "Authorization"}) {
        EXPECT_FALSE(r.HasHeader(name)) << name;
    }
}

TEST_F(SignedWireTest, JsonBodyPathSignsOnlyPnAndV) {
    Call(web().PostQueue({{"ecpm", "12.5"}, {"transId", "t1"}}, NetUrl::getdrawAppoint, Record()));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const CapturedRequest& r = requests[0];
    EXPECT_EQ(r.Header("Content-Type"), "application/json;charset=utf-8");
    EXPECT_EQ(r.body, R"({"ecpm":"12.5","transId":"t1"})");
    const std::string nc = r.Header("nc");
    EXPECT_EQ(r.Header("sg"),
              OpenSslMd5("nonce=" + nc + "&timestamp=2147483647&pn=" + GlobalConfig::PackageName() +
                         "&v=1.0.0&key=c2lnbmluZ2tleQ=="));
}

TEST_F(SignedWireTest, FailingPostsShareOneRetryBudget) {
    server.Script({{500, {}, "down"}});
    EXPECT_EQ(Call(web().PostQueue({}, NetUrl::userContentUpdateUrl, Record())).code, 404);
    EXPECT_EQ(server.Requests().size(), 2u);  // tried twice
    EXPECT_EQ(Call(web().PostQueue({}, NetUrl::userContentUpdateUrl, Record())).code, 404);
    EXPECT_EQ(server.Requests().size(), 3u);  // budget spent: one attempt
    EXPECT_EQ(calls, 2);

    // A successful GET restores the budget.
    server.Script({{200, {}, R"({"code":6000,"msg":"","records":null})"}, {500, {}, "down"}});
    EXPECT_EQ(Call(web().GetQueue({}, NetUrl::userInfoUrl, Record())).code, 6000);
    EXPECT_EQ(Call(web().PostQueue({}, NetUrl::userContentUpdateUrl, Record())).code, 404);
    EXPECT_EQ(server.Requests().size(), 6u);

    // A successful POST on a spent budget does not restore it.
    server.Script({{200, {}, R"({"code":6000,"msg":"","records":null})"}, {500, {}, "down"}});
    EXPECT_EQ(Call(web().PostQueue({}, NetUrl::userContentUpdateUrl, Record())).code, 6000);
    EXPECT_EQ(Call(web().PostQueue({}, NetUrl::userContentUpdateUrl, Record())).code, 404);
    EXPECT_EQ(server.Requests().size(), 8u);  // the failing POST made one attempt
}

TEST_F(SignedWireTest, RetriedRequestsGetAFreshNonceInRange) {
    server.Script({{503, {}, ""}, {200, {}, R"({"code":6000})"}});
    Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    for (int i = 0; i < 5; ++i) {
        Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    }
    std::set<std::string> nonces;
    for (const CapturedRequest& r : server.Requests()) {
        const int nc = std::stoi(r.Header("nc"));
        EXPECT_GE(nc, 100000);
        EXPECT_LT(nc, 900000);
        EXPECT_EQ(r.Header("nc").size(), 6u);
        EXPECT_EQ(r.Header("ts"), "2147483647");
        nonces.insert(r.Header("nc"));
    }
    EXPECT_GT(nonces.size(), 1u);
}

struct StCase {
    const char* selector;
    const char* expectedKey;  // "" : the stored key stays
};

TEST_F(SignedWireTest, SigningKeyFollowsTheSelectorOfTheStHeader) {
    const StCase cases[] = {
        {"a", "p0p1p3p4p5p6"}, {"b", "p6p5p4p3p1p0"}, {"c", "p3p0p5p1p6p4"}, {"d", ""}};
    for (const StCase& c : cases) {
        const std::string before = "c2lnbmluZ2tleQ==";
        user().tttk = before;
        const std::string st = OpenSslBase64(std::string("p0_p1_") + c.selector + "_p3_p4_p5_p6");
        server.Script({{200, {{"st", st}}, R"({"code":6000})"}});
        Call(web().PostQueue({{"code", "x"}}, NetUrl::wxLoginUrl, Record()));
        const std::string want = *c.expectedKey ? OpenSslBase64(c.expectedKey) : before;
        EXPECT_EQ(user().tttk, want) << c.selector;
    }
    // Other paths never take a key.
    user().tttk = "c2lnbmluZ2tleQ==";
    server.Script({{200, {{"st", OpenSslBase64("p0_p1_a_p3_p4_p5_p6")}}, R"({"code":6000})"}});
    Call(web().PostQueue({}, NetUrl::userContentUpdateUrl, Record()));
    EXPECT_EQ(user().tttk, "c2lnbmluZ2tleQ==");
}

TEST_F(SignedWireTest, TokenRotatesFromTkAndMarksTheRecordOnlyWhenItChanges) {
    server.Script({{200, {}, R"({"code":6000})"}});
    Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    EXPECT_EQ(user().authorizationToken, "token-0123456789abcdef");

    user().needsave = false;
    server.Script({{200, {{"tk", "token-0123456789abcdef"}}, R"({"code":6000})"}});
    Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    EXPECT_FALSE(user().needsave);

    server.Script({{200, {{"TK", "token-rotated-99"}}, R"({"code":6000})"}});
    Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    EXPECT_EQ(user().authorizationToken, "token-rotated-99");
    EXPECT_TRUE(user().needsave);
    // The next request carries the new token.
    Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    EXPECT_EQ(server.Requests().back().Header("Authorization"), "Bearer token-rotated-99");
}

TEST_F(SignedWireTest, RegistrationDateIsTheServerDateOfTheFirstSignedAnswer) {
    server.Script({{200, {{"Date", "Tue, 07 Mar 2023 08:00:00 GMT"}}, R"({"code":6000})"},
                   {200, {{"Date", "Wed, 08 Mar 2023 08:00:00 GMT"}}, R"({"code":6000})"}});
    Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    const std::string first = user().regtime;
    EXPECT_TRUE(OnlyOnce::get(GlobalEnum::OnlyOnceKey::firstLoginTime));
    EXPECT_EQ(first.substr(0, 10),
              Tools::getDateName(Tools::ObjToDateTime("Tue, 07 Mar 2023 08:00:00 GMT")));
    Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    EXPECT_EQ(user().regtime, first);
    // The clock follows the latest answer.
    EXPECT_EQ(Tools::getDateName(Tools::GetServerDate()),
              Tools::getDateName(Tools::ObjToDateTime("Wed, 08 Mar 2023 08:00:00 GMT")));
}

TEST_F(SignedWireTest, AnAnswerThatIsNotAnEnvelopeIsReportedAsAFailure) {
    server.Script({{200, {}, "<html>maintenance</html>"}});
    EXPECT_EQ(Call(web().GetQueue({}, NetUrl::userInfoUrl, Record())).code, 404);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.Requests().size(), 1u);  // not retried: the server did answer
}

TEST_F(SignedWireTest, ResourceListGetIsUnsignedAndKeepsItsTrailingAmpersand) {
    Call(web().BriselResGetQueue({{"projectId", "1"}, {"platform", "android"}},
                                 NetUrl::applyResList, Record()));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Query(), "platform=android&projectId=1&");
    EXPECT_FALSE(requests[0].HasHeader("sg"));
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
}

TEST_F(SignedWireTest, GetTraceLinesShowTheTokenOnlyRedacted) {
    Call(web().GetQueue({}, NetUrl::userInfoUrl, Record()));
    bool sawTrace = false;
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("token-0123456789abcdef"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("c2lnbmluZ2tleQ=="), std::string::npos) << line.text;
        sawTrace = sawTrace || line.text.find("Authorization == Bearer toke") != std::string::npos;
    }
    EXPECT_TRUE(sawTrace);
}

}  // namespace
