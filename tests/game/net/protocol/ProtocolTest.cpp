#include <gtest/gtest.h>

#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/json/Record.h"
#include "game/framework/utils/Tools.h"
#include "game/net/protocol/NetProtocol.h"

namespace {

const SigningKey::PieceOrders kOrders = DeploymentSettings{}.signingKeyOrders;

TEST(RequestSigningTest, SignsNonceTimestampSortedQueryAndKey) {
    const SignedQuery query{{"sceneCode", "tuse_ExtraReward1"},
                            {"index", "3"},
                            {"v", "1.0.0"},
                            {"pn", "com.example.colorgame"}};
    const std::string text = RequestSigning::SignText("123456", "2147483647", query, "a2V5");
    EXPECT_EQ(text,
              "nonce=123456&timestamp=2147483647&index=3&pn=com.example.colorgame&"
              "sceneCode=tuse_ExtraReward1&v=1.0.0&key=a2V5");
    EXPECT_EQ(RequestSigning::Sign("123456", "2147483647", query, "a2V5"),
              "8600e5406fb33b2821f17d94ef6ae5ec");
    // Before login there is no key: the text ends in "key=".
    EXPECT_EQ(RequestSigning::SignText("1", "2", {}, ""), "nonce=1&timestamp=2&key=");
}

TEST(RequestSigningTest, TextBuildersKeepValuesAsTheyAre) {
    EXPECT_EQ(RequestSigning::DicToStrA({{"b", "2"}, {"a", ""}, {"B", "x y"}}), "B=x y&a=&b=2&");
    EXPECT_EQ(RequestSigning::DicToStrA({}), "");
    EXPECT_EQ(
        RequestSigning::ToUrlParams({{"code", "c"}, {"examine", "false"}, {"androidId", "0"}}),
        "code=c&examine=false&androidId=0");
    EXPECT_EQ(RequestSigning::ToUrlParams({}), "");
}

TEST(RequestSigningTest, NonceIsSixDigitsInRange) {
    for (const char* good : {"100000", "899999", "123456"}) {
        EXPECT_TRUE(RequestSigning::IsValidNonce(good)) << good;
    }
    for (const char* bad : {"", "99999", "900000", "12345a", "-12345", "1000000"}) {
        EXPECT_FALSE(RequestSigning::IsValidNonce(bad)) << bad;
    }
}

TEST(SigningKeyTest, SelectorChoosesThePieceOrder) {
    const std::array<std::string, 7> pieces{"p0", "p1", "", "p3", "p4", "p5", "p6"};
    struct Case {
        char selector;
        const char* key;
    };
    for (const Case& c :
         {Case{'a', "p0p1p3p4p5p6"}, Case{'b', "p6p5p4p3p1p0"}, Case{'c', "p3p0p5p1p6p4"}}) {
        std::string keyText;
        const std::string header = SigningKey::MakeHttpSt(pieces, c.selector, kOrders, &keyText);
        EXPECT_EQ(keyText, c.key);
        EXPECT_EQ(SigningKey::GetHttpSt(header, kOrders), std::optional<std::string>(c.key));
    }
    EXPECT_EQ(Tools::DecodeBase64(SigningKey::MakeHttpSt(pieces, 'b', kOrders, nullptr)),
              "p0_p1_b_p3_p4_p5_p6");
    EXPECT_EQ(SigningKey::GetHttpSt("cDBfcDFfYl9wM19wNF9wNV9wNg==", kOrders),
              std::optional<std::string>("p6p5p4p3p1p0"));
    EXPECT_EQ(SigningKey::StoredKey("p6p5p4p3p1p0"), Tools::EncodeBase64("p6p5p4p3p1p0"));
}

TEST(SigningKeyTest, UnusableHeadersLeaveTheKeyAlone) {
    EXPECT_FALSE(SigningKey::GetHttpSt(Tools::EncodeBase64("p0_p1_d_p3_p4_p5_p6"), kOrders));
    EXPECT_FALSE(SigningKey::GetHttpSt(Tools::EncodeBase64("p0_p1_a_p3"), kOrders));
    EXPECT_FALSE(SigningKey::GetHttpSt("", kOrders));
    // Not Base64: split as it is.
    EXPECT_EQ(SigningKey::GetHttpSt("q0_q1_a_q3_q4_q5_q6!", kOrders),
              std::optional<std::string>("q0q1q3q4q5q6!"));
    const std::array<std::string, 7> bad{"x_y", "", "", "", "", "", ""};
    EXPECT_THROW(SigningKey::MakeHttpSt(bad, 'a', kOrders, nullptr), std::invalid_argument);
    EXPECT_THROW(SigningKey::MakeHttpSt({}, 'z', kOrders, nullptr), std::invalid_argument);
}

TEST(SigningKeyTest, OrdersComeFromTheCaller) {
    const std::array<std::string, 7> pieces{"p0", "p1", "", "p3", "p4", "p5", "p6"};
    SigningKey::PieceOrders swapped = kOrders;
    swapped[0] = {6, 4, 5, 0, 3, 1};
    std::string keyText;
    const std::string header = SigningKey::MakeHttpSt(pieces, 'a', swapped, &keyText);
    EXPECT_EQ(keyText, "p6p4p5p0p3p1");
    EXPECT_EQ(SigningKey::GetHttpSt(header, swapped), std::optional<std::string>("p6p4p5p0p3p1"));
    EXPECT_EQ(SigningKey::GetHttpSt(header, kOrders), std::optional<std::string>("p0p1p3p4p5p6"));

    // An order that reads the selector or a piece past the end is refused, not indexed.
    for (const std::array<int, 6> bad :
         {std::array<int, 6>{0, 1, 2, 4, 5, 6}, std::array<int, 6>{0, 1, 3, 4, 5, 7},
          std::array<int, 6>{0, 0, 3, 4, 5, 6}, std::array<int, 6>{-1, 1, 3, 4, 5, 6}}) {
        SigningKey::PieceOrders orders = kOrders;
        orders[2] = bad;
        EXPECT_FALSE(SigningKey::ValidOrders(orders));
        EXPECT_THROW(SigningKey::GetHttpSt(header, orders), std::invalid_argument);
        EXPECT_THROW(SigningKey::MakeHttpSt(pieces, 'a', orders, nullptr), std::invalid_argument);
    }
}

TEST(SigningKeySettingsTest, OrdersAreReadAndCheckedWithoutEchoingThem) {
    const DeploymentSettings read =
        ParseDeploymentSettings(R"({"signingKeyOrderB": [1, 0, 3, 4, 5, 6]})", "settings.json");
    EXPECT_EQ(read.signingKeyOrders[1], (std::array<int, 6>{1, 0, 3, 4, 5, 6}));
    EXPECT_EQ(read.signingKeyOrders[0], kOrders[0]);
    EXPECT_EQ(read.signingKeyOrders[2], kOrders[2]);
    EXPECT_EQ(read.RedactedSummary().find("1, 0"), std::string::npos);

    struct Case {
        const char* json;
        const char* key;
    };
    for (const Case& c : {
             Case{R"({"signingKeyOrderA": [0, 1, 2, 4, 5, 6]})", "signingKeyOrderA"},
             Case{R"({"signingKeyOrderB": [6, 5, 4, 3, 1, 1]})", "signingKeyOrderB"},
             Case{R"({"signingKeyOrderC": [3, 0, 5, 1, 6]})", "signingKeyOrderC"},
             Case{R"({"signingKeyOrderC": [3, 0, 5, 1, 6, 4, 2]})", "signingKeyOrderC"},
             Case{R"({"signingKeyOrderA": [0, 1, 3, 4, 5, 99]})", "signingKeyOrderA"},
             Case{R"({"signingKeyOrderA": [0, 1, 3, 4, 5, "6"]})", "signingKeyOrderA"},
             Case{R"({"signingKeyOrderA": "013456"})", "signingKeyOrderA"},
         }) {
        try {
            ParseDeploymentSettings(c.json, "settings.json");
            ADD_FAILURE() << c.json;
        } catch (const DeploymentSettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.key), std::string::npos) << message;
            EXPECT_EQ(message.find("[0"), std::string::npos) << message;
            EXPECT_EQ(message.find("99"), std::string::npos) << message;
        }
    }
}

TEST(WebRetTest, EnvelopeMembersAndSuccess) {
    const auto envelope =
        RecordFromText<webRet>(R"({"Code": 6000, "msg": "ok", "records": [1, 2]})");
    EXPECT_TRUE(envelope.ok());
    EXPECT_EQ(envelope.records, nlohmann::json::array({1, 2}));
    EXPECT_FALSE(webRet{}.ok());
    EXPECT_EQ(RecordToText(webRet{}), R"({"code":0,"msg":"","records":null})");
}

TEST(ServiceFormsTest, RealNameSignJoinsKeyPackageNameAndCard) {
    EXPECT_EQ(RealNameRequest::Sign("3f9a7c21e4b85d06a1c2e3f4b5d6a7c8", "com.example.colorgame",
                                    "张三", "11010519491231002X", ""),
              "f0682a1d04cedf660f04087211c64031");
    RealNameRequest request;
    request.name = "n";
    EXPECT_EQ(RecordToText(request),
              R"({"packageName":"","name":"n","cardNo":"","shushuDistinctId":"","sign":""})");
}

TEST(ServerRecordsTest, AnswerRecordsReadTheServersMembers) {
    const auto rta =
        RecordFromText<MobDNANetData>(R"({"error":"","r":"0","tags":[1,3],"status":0})");
    EXPECT_TRUE(rta.Retry());
    EXPECT_TRUE(rta.Ok());
    EXPECT_FALSE(rta.Error());
    EXPECT_EQ(rta.tags, (std::vector<int>{1, 3}));
    const auto page = RecordFromText<Withdrawals>(
        R"({"records":[{"cashAmount":0.3,"transferFlag":"1"}],"pages":1,"total":1})");
    ASSERT_EQ(page.records.size(), 1u);
    EXPECT_FLOAT_EQ(page.records[0].cashAmount, 0.3f);
}

TEST(ServerRecordsTest, MoneyReadsAndWritesAsTheDecimalItWas) {
    for (const char* text : {"0.01", "0.1", "0.3", "1.25", "99.99", "1000.5"}) {
        SCOPED_TRACE(text);
        const std::string yuan = text;
        const double exact = std::stod(yuan);
        const auto record = RecordFromText<Record>(R"({"cashAmount":)" + yuan + "}");
        EXPECT_EQ(record.cashAmount, exact);
        EXPECT_NE(RecordToText(record).find(R"("cashAmount":)" + yuan + ","), std::string::npos)
            << RecordToText(record);
        const auto option = RecordFromText<WithdrawRecords>(R"({"withdrawAmount":)" + yuan + "}");
        EXPECT_EQ(option.withdrawAmount, exact);
        const auto account =
            RecordFromText<UserAccountInfo>(R"({"cashWithdrawAvailable":)" + yuan + "}");
        EXPECT_EQ(account.cashWithdrawAvailable, exact);
        EXPECT_EQ(RecordFromText<WithdrawPlayList>(R"({"cashAmount":)" + yuan + "}").cashAmount,
                  exact);
    }
}

}  // namespace
