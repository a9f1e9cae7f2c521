/*
 * Tests the identity number rules by direct calls, then the identity check and the tag query over
 * HTTP. Check builds the game's own request form and posts it without Client, because that request
 * carries its sign in the body and needs no login. Whether a person counts as adult depends on the
 * fixture's clock, so the birth dates here are chosen around its day, 2026-12-23.
 */
#include <gtest/gtest.h>

#include "apps/sandbox/IdentityNumber.h"
#include "game/framework/json/Record.h"
#include "game/net/protocol/ServiceForms.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

TEST(IdentityNumberTest, ChecksTheDigitAndTheDate) {
    // The weighted digits add up to 167, which leaves 2 when divided by 11, and 2 is written as X.
    EXPECT_EQ(sandbox::IdentityCheckCharacter("11010519491231002"), 'X');  // published example
    const auto birth = sandbox::ParseIdentityNumber("11010519491231002X");
    ASSERT_TRUE(birth);
    EXPECT_EQ(birth->Text(), "1949-12-31");
    // A small x is accepted as the check character as well.
    EXPECT_TRUE(sandbox::ParseIdentityNumber("11010519491231002x"));
    const std::string bad[] = {
        "110105194912310021",        // wrong check character
        "11010519491231002",         // too short
        "11010519491231002XX",       // too long
        "1101051949123A002X",        // not a digit
        IdentityNumber("20230230"),  // 30 February
    };
    // The 30 February number has a matching check character, so only its date can get it refused.
    for (const auto& number : bad) {
        EXPECT_FALSE(sandbox::ParseIdentityNumber(number)) << number;
    }
}

TEST(IdentityNumberTest, AgeCountsWholeYears) {
    const sandbox::BirthDate birth{2008, 12, 24};
    EXPECT_EQ(sandbox::AgeOn(birth, 2026, 12, 23), 17);
    EXPECT_EQ(sandbox::AgeOn(birth, 2026, 12, 24), 18);
    // A day before the birth gives 0, not the -8 that subtracting the years would.
    EXPECT_EQ(sandbox::AgeOn(birth, 2000, 1, 1), 0);
}

class ServicesTest : public SandboxTest {
protected:
    Reply Check(const std::string& name, const std::string& card, const std::string& appKey) {
        RealNameRequest request;
        request.packageName = "com.example.colorgame";
        request.name = name;
        request.cardNo = card;
        // The app key goes into the sign and is not set as a field, so a wrong key shows up only
        // as a sign that does not match.
        request.sign = RealNameRequest::Sign(appKey, request.packageName, name, card, "");
        httplib::Client http("127.0.0.1", server->Port());
        const auto result = http.Post("/anti/identity/check", RecordToText(request),
                                      "application/json;charset=utf-8");
        Reply reply;
        // Only status and body are filled in; text and headers stay empty here, unlike in a Reply
        // from Client.
        if (result) {
            reply.status = result->status;
            reply.body = nlohmann::json::parse(result->body, nullptr, false);
        }
        return reply;
    }
    const std::string key = "3f9a7c21e4b85d06a1c2e3f4b5d6a7c8";
};

TEST_F(ServicesTest, RealNameCheckVerifiesSignNumberAndAge) {
    Start();
    const Reply adult = Check("张三", IdentityNumber("19900101"), key);
    ASSERT_EQ(adult.Code(), 6000);
    EXPECT_EQ(adult.Records().at("valid"), 1);
    EXPECT_EQ(adult.Records().at("birthday"), "1990-01-01");
    EXPECT_EQ(adult.Records().at("adult"), 1);

    // Eighteen tomorrow: still a minor on the sandbox's day.
    const Reply minor = Check("李四", IdentityNumber("20081224"), key);
    EXPECT_EQ(minor.Records().at("valid"), 1);
    EXPECT_EQ(minor.Records().at("adult"), 0);

    std::string wrongDigit = IdentityNumber("19900101");
    // Any last character but '1' becomes '1', and '1' becomes '2', so the result always differs
    // from the right one.
    wrongDigit.back() = wrongDigit.back() == '1' ? '2' : '1';
    const Reply invalid = Check("张三", wrongDigit, key);
    // A bad number is still an answered check: the code is 6000 and only `valid` is 0. A wrong
    // sign, tried last, changes the code itself.
    EXPECT_EQ(invalid.Code(), 6000);
    EXPECT_EQ(invalid.Records().at("valid"), 0);
    EXPECT_FALSE(invalid.Msg().empty());
    // The check character is right, but the birth date lies after the sandbox's day.
    EXPECT_EQ(Check("王五", IdentityNumber("20300101"), key).Records().at("valid"), 0);

    EXPECT_NE(Check("张三", IdentityNumber("19900101"), "wrongkey").Code(), 6000);
}

// A body nested far deeper than any request is refused before it is read, and the server goes
// on answering.
TEST_F(ServicesTest, DeeplyNestedBodiesAreRefusedAndTheServerKeepsServing) {
    Start();
    // The brackets balance, so this is well-formed JSON, 100000 levels deep.
    const std::string nested =
        R"({"name":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    httplib::Client http("127.0.0.1", server->Port());
    const auto result = http.Post("/anti/identity/check", nested, "application/json");
    ASSERT_TRUE(result);
    const auto body = nlohmann::json::parse(result->body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << result->body;
    // The default of 6000 makes an answer without a code fail here too.
    EXPECT_NE(body.value("code", 6000), 6000);
    EXPECT_EQ(Check("张三", IdentityNumber("19900101"), key).Code(), 6000);
}

TEST_F(ServicesTest, RtaQueryChecksTheAppKeyAndReportsTags) {
    auto options = Options();
    // Set before Start, as the server is built from these options.
    options.economy.deviceRiskTags = {3};
    Start(options);
    Client client(*server);
    const Reply tagged = client.Raw("/rta/query?appkey=sandboxRtaKey00001");
    ASSERT_EQ(tagged.status, 200);
    // The result is a string: "1" comes with the tags for a known key, "2" with an error text for
    // another.
    EXPECT_EQ(tagged.body.at("r"), "1");
    EXPECT_EQ(tagged.body.at("tags"), nlohmann::json::array({3}));
    const Reply wrong = client.Raw("/rta/query?appkey=other");
    EXPECT_EQ(wrong.body.at("r"), "2");
    EXPECT_FALSE(wrong.body.at("error").get<std::string>().empty());
}

}  // namespace
}  // namespace sandbox_test
