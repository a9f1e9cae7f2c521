// The simulated ad network's server and the reward confirmation that trusts only what it signed.
#include <gtest/gtest.h>

#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "apps/sandbox/AdService.h"
#include "apps/sandbox/Economy.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using Form = std::vector<std::pair<std::string, std::string>>;

// The helpers play one reward from end to end: Watch asks the network for a signed impression,
// ConfirmForm turns it into the form the game posts, and Available reads what the account was
// paid. They need a started server, and Available a logged-in client as well.
class AdNetworkTest : public SandboxTest {
protected:
    // What the network's client sends when a video was watched to the end.
    sandbox::AdImpression Watch(const Form& form) {
        // A bare HTTP client with no token or request signature: the impression belongs to the ad
        // network's side and to no player's session.
        httplib::Client http("127.0.0.1", server->Port());
        httplib::Params params;
        for (const auto& [key, value] : form) {
            params.emplace(key, value);
        }
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value. When the request fails the body falls back to an empty object, the
        // code check fails too, and at("records") throws, which ends the test.
        const auto result = http.Post(sandbox::kAdImpressionPath, params);
        EXPECT_TRUE(result);
        const auto body = nlohmann::json::parse(result ? result->body : "{}");
        EXPECT_EQ(body.value("code", 0), 6000) << body.dump();
        return RecordFromJson<sandbox::AdImpression>(body.at("records"));
    }
    // Copies the impression's texts as they are. The signature covers the eCPM as written, so
    // parsing and printing it again, say 200 as 200.0, would get the confirmation refused.
    static Form ConfirmForm(const sandbox::AdImpression& impression) {
        return {{"ecpm", impression.ecpm},
                {"transId", impression.transId},
                {"networkName", impression.networkName},
                {"sign", impression.sign},
                {"adSlotId", impression.instanceId},
                {"adType", "PassLevel"}};
    }
    // The balance is in whole currency units while a reward's amount is in cents: an amount of 10
    // shows up here as 0.10. It is a floating-point number, hence the tolerance in the
    // comparisons.
    double Available(Client& client) {
        return client.Get("/accountV2/info").Records().at("cashWithdrawAvailable").get<double>();
    }
};

TEST_F(AdNetworkTest, ASignedImpressionIsCreditedOnceOnEitherPath) {
    Start();
    Client client = LoggedIn("ada");
    // Under the fixture's default rules the requested eCPM is honoured and comes back in the same
    // spelling.
    const auto impression = Watch({{"unit", "reward-unit"}, {"ecpm", "200"}});
    EXPECT_EQ(impression.ecpm, "200");
    EXPECT_EQ(impression.instanceId, "reward-unit");
    EXPECT_EQ(impression.networkName, sandbox::EconomyRules{}.adNetworkName);
    EXPECT_FALSE(impression.transId.empty());

    const Reply first = client.PostForm("/ecpm/reward/multiple/v2", ConfirmForm(impression));
    ASSERT_EQ(first.Code(), 6000) << first.text;
    EXPECT_EQ(first.Records().at("amount"), 10);
    // The repetition path and a second confirmation answer the same outcome and pay nothing.
    for (const char* path : {"/ecpm/saveAndRewardV2", "/ecpm/reward/multiple/v2"}) {
        const Reply again = client.PostForm(path, ConfirmForm(impression));
        EXPECT_EQ(again.Code(), 6000) << path;
        EXPECT_EQ(again.Records().at("amount"), 10) << path;
    }
    // Three confirmations have been accepted by now. Had each one paid, this would read 0.30.
    EXPECT_NEAR(Available(client), 0.10, 1e-6);
    // A second video is a new transaction.
    const auto second = Watch({{"unit", "reward-unit"}, {"ecpm", "200"}});
    EXPECT_NE(second.transId, impression.transId);
    EXPECT_EQ(client.PostForm("/ecpm/saveAndRewardV2", ConfirmForm(second)).Code(), 6000);
    EXPECT_NEAR(Available(client), 0.20, 1e-6);
}

TEST_F(AdNetworkTest, ForgedAlteredAndUnknownImpressionsEarnNothing) {
    Start();
    Client client = LoggedIn("bob");
    const auto real = Watch({{"unit", "u"}, {"ecpm", "200"}});
    // Each case starts from the genuine impression and changes a copy, so real stays valid for the
    // last check.
    const auto forged = [&](auto change) {
        sandbox::AdImpression copy = real;
        change(copy);
        return copy;
    };
    const struct {
        const char* name;
        sandbox::AdImpression impression;
    } cases[] = {
        {"forged signature", forged([](auto& i) { i.sign = std::string(64, 'a'); })},
        {"signature of another key", forged([](auto& i) {
             // A proper signature over unchanged fields, but made with a different key, so the key
             // alone has to cause the refusal.
             i.sign = sandbox::SignImpression("k", i.transId, i.networkName, i.ecpm);
         })},
        {"no signature", forged([](auto& i) { i.sign.clear(); })},
        {"raised eCPM", forged([](auto& i) { i.ecpm = "2000"; })},
        {"same eCPM written otherwise", forged([](auto& i) { i.ecpm = "200.0"; })},
        {"altered transaction id", forged([](auto& i) { i.transId += "x"; })},
        {"other network", forged([](auto& i) { i.networkName = "Other"; })},
        {"unknown transaction id", forged([](auto& i) {
             // An id and a signature of plausible length for a transaction this server did not
             // issue.
             i.transId = "adn-00000000000000000000000000000000";
             i.sign = std::string(64, '0');
         })},
    };
    for (const auto& c : cases) {
        // Both paths have to verify for themselves; a check on one alone would leave the other
        // paying.
        for (const char* path : {"/ecpm/reward/multiple/v2", "/ecpm/saveAndRewardV2"}) {
            const Reply reply = client.PostForm(path, ConfirmForm(c.impression));
            EXPECT_EQ(reply.Code(), 4013) << c.name << " " << path << " " << reply.text;
        }
    }
    // Read before the genuine confirmation below, which pays. A refused attempt must neither pay
    // nor use up the transaction id it names.
    EXPECT_NEAR(Available(client), 0.0, 1e-6);
    // The genuine impression still pays after the attempts.
    EXPECT_EQ(client.PostForm("/ecpm/reward/multiple/v2", ConfirmForm(real)).Records().at("amount"),
              10);
}

TEST_F(AdNetworkTest, DrawnEcpmFollowsTheSettingsAndPaysByTheSandboxRule) {
    auto options = Options();
    // A band whose two ends are equal makes the draw predictable: the result can only be 300. The
    // rules must be set before Start, which takes the options.
    options.economy.adEcpmDraw = {{300, 300, 1}};
    options.economy.adAllowRequestedEcpm = false;
    options.economy.adNetworkName = "TestNet";
    Start(options);
    Client client = LoggedIn("cid");
    // The request for an eCPM is not honoured here: the draw decides.
    const auto impression = Watch({{"unit", "u"}, {"ecpm", "5000"}});
    // A drawn eCPM is written with two decimals, unlike a requested one, and this exact text goes
    // into the confirmation.
    EXPECT_EQ(impression.ecpm, "300.00");
    EXPECT_EQ(impression.networkName, "TestNet");
    const Reply reply = client.PostForm("/ecpm/reward/multiple/v2", ConfirmForm(impression));
    ASSERT_EQ(reply.Code(), 6000) << reply.text;
    // The expected amount is computed from the same rules the server runs with, so the test holds
    // when the reward rule is tuned.
    EXPECT_EQ(reply.Records().at("amount"), sandbox::EcpmRewardCents(300, options.economy));
}

TEST_F(AdNetworkTest, DrawsStayInsideTheBandsAndBadRequestsAreRefused) {
    auto options = Options();
    // The gap between the bands is what makes the check tell: a draw across the whole span could
    // give 250, which is in neither.
    options.economy.adEcpmDraw = {{10, 20, 1}, {500, 600, 3}};
    Start(options);
    for (int i = 0; i < 40; ++i) {
        // No eCPM is asked for, so the server has to draw one although these rules would honour a
        // request.
        const double ecpm = std::stod(Watch({{"unit", "u"}}).ecpm);
        EXPECT_TRUE((ecpm >= 10 && ecpm <= 20) || (ecpm >= 500 && ecpm <= 600)) << ecpm;
    }
    httplib::Client http("127.0.0.1", server->Port());
    // Negative, not a number, and far too large. The refusal is a code in the JSON body, so the
    // HTTP exchange itself still has to succeed.
    for (const char* ecpm : {"-1", "abc", "1e9"}) {
        const auto result =
            http.Post(sandbox::kAdImpressionPath, httplib::Params{{"unit", "u"}, {"ecpm", ecpm}});
        ASSERT_TRUE(result);
        EXPECT_EQ(nlohmann::json::parse(result->body).value("code", 0), 4000) << ecpm;
    }
}

// Both services are built from the same arguments, yet a signature of one means nothing to the
// other.
TEST(AdServiceTest, KeysDrawnAtStartDifferAndVerifyOnlyTheirOwn) {
    const sandbox::EconomyRules rules;
    sandbox::AdService one(rules, "");
    sandbox::AdService two(rules, "");
    const auto impression = one.Issue("u", std::string_view("100"));
    // Issue may return no impression, so this has to hold before the result is dereferenced.
    ASSERT_TRUE(impression);
    EXPECT_TRUE(one.Verify(impression->transId, impression->networkName, impression->ecpm,
                           impression->sign));
    EXPECT_FALSE(two.Verify(impression->transId, impression->networkName, impression->ecpm,
                            impression->sign));
}

}  // namespace
}  // namespace sandbox_test
