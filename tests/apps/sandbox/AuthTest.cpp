/*
 * Drives the sandbox server's login and session handling over HTTP and judges it by reply codes:
 * 6000 for an accepted request, 4010 for a bad signature, 4011 for a token that is unknown or no
 * longer valid, 4012 for a foreign package and 8001 for a refused login. A login gives the client
 * a token and a signing key; later replies may bring a new token in the tk header, which the
 * client takes over for its next request. Copying a Client before a rotation therefore keeps the
 * old token in use. Tests about time advance the fixture's clock instead of waiting, and options
 * have to be set before Start.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

class AuthTest : public SandboxTest {};

TEST_F(AuthTest, LoginHandsOutTokenAndSigningKeyThatSignRequests) {
    Start();
    Client client(*server);
    const Reply login = client.Login("alice");
    ASSERT_EQ(login.Code(), 6000) << login.text;
    EXPECT_EQ(login.Header("tk").size(), 32u);
    EXPECT_FALSE(login.Header("st").empty());
    EXPECT_FALSE(login.Header("Date").empty());
    // The request below is signed with this key, so going on without it would only fail for a less
    // obvious reason.
    ASSERT_FALSE(client.signingKey.empty());

    const Reply info = client.Get("/user/info");
    ASSERT_EQ(info.Code(), 6000) << info.text;
    EXPECT_FALSE(info.Records().at("openId").get<std::string>().empty());
    // The default nickname ends in the account's number; the first account on a fresh server is 1.
    EXPECT_EQ(info.Records().at("nickname"), "玩家1");
}

TEST_F(AuthTest, RefusesBadSignaturesTokensAndPackages) {
    Start();
    struct Case {
        const char* name;
        // A plain function pointer, which only lambdas without captures convert to. Each one
        // spoils a single thing about a client that would otherwise be accepted.
        void (*spoil)(Client&);
        int code;
    };
    const Case cases[] = {
        {"forged signature", [](Client& c) { c.signatureOverride = std::string(32, 'a'); }, 4010},
        {"other signing key", [](Client& c) { c.signingKey += "x"; }, 4010},
        {"no signing key", [](Client& c) { c.signingKey.clear(); }, 4010},
        {"unknown token", [](Client& c) { c.token = "0123456789abcdef0123456789abcdef"; }, 4011},
        {"no token", [](Client& c) { c.token.clear(); }, 4011},
        {"other package", [](Client& c) { c.packageName = "com.other.app"; }, 4012},
    };
    for (const auto& testCase : cases) {
        // A new login for each case, so that nothing spoiled carries over. It is the same account
        // each time, and the new login ends the session before it.
        Client client = LoggedIn("bob");
        testCase.spoil(client);
        EXPECT_EQ(client.Get("/accountV2/info").Code(), testCase.code) << testCase.name;
    }
}

TEST_F(AuthTest, SignatureCoversTheQueryAsSent) {
    Start();
    Client client = LoggedIn("carol");
    // Signed for one query, sent with another: the server recomputes over what arrived.
    const SignedQuery signedFor = client.BaseQuery({{"page", "1"}, {"size", "10"}});
    // The override is sent in place of a computed signature until it is changed, so both requests
    // below carry the one made for page 1.
    client.signatureOverride = RequestSigning::Sign("123456", RequestSigning::saturatedTimestamp,
                                                    signedFor, client.signingKey);
    // The control: the overridden signature is valid for its own query, so the refusal on the next
    // line can only come from the changed page.
    EXPECT_EQ(client.Get("/accountV2/withdraw/list", {{"page", "1"}, {"size", "10"}}).Code(), 6000);
    EXPECT_EQ(client.Get("/accountV2/withdraw/list", {{"page", "2"}, {"size", "10"}}).Code(), 4010);
}

TEST_F(AuthTest, TokenRotatesAndThePreviousOneIsAcceptedUntilTheNextRotation) {
    auto options = Options();
    options.tokenRotateEvery = 2;
    Start(options);
    Client client = LoggedIn("dave");
    const std::string first = client.token;

    // With a rotation every 2 requests, the first reply after login carries no token and the
    // second carries the new one.
    EXPECT_TRUE(client.Get("/user/info").Header("tk").empty());
    const Reply rotating = client.Get("/user/info");
    ASSERT_EQ(rotating.Code(), 6000);
    const std::string second = rotating.Header("tk");
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);

    Client late = client;  // a request that left before the new token arrived
    late.token = first;
    // A request with the previous token is accepted but does not count towards the next rotation:
    // the client still needs two more of its own to get the third token.
    EXPECT_EQ(late.Get("/user/info").Code(), 6000);

    client.Get("/user/info");
    const std::string third = client.Get("/user/info").Header("tk");
    ASSERT_FALSE(third.empty());
    // Only one previous token is remembered. The first is now two rotations old and counts as
    // unknown.
    EXPECT_EQ(late.Get("/user/info").Code(), 4011);
    EXPECT_EQ(client.Get("/user/info").Code(), 6000);
}

TEST_F(AuthTest, ATokenExpiresAtTheEndOfItsLifetimeEvenWhenRotated) {
    auto options = Options();
    options.tokenRotateEvery = 2;
    options.tokenTimes.lifetime = std::chrono::hours(24);
    Start(options);
    Client client = LoggedIn("gina");
    Client stranger = LoggedIn("hank");
    // A token the server never gave out, to obtain the message that the expired one is compared
    // with.
    stranger.token = "0123456789abcdef0123456789abcdef";
    const Reply unknown = stranger.Get("/user/info");

    clock.Advance(std::chrono::hours(23));
    // Two requests make a rotation, here 23 hours after login. If it restarted the lifetime, the
    // token would live on well past the 24 hours tested below.
    client.Get("/user/info");
    ASSERT_FALSE(client.Get("/user/info").Header("tk").empty());
    // 23 h plus 59 min 59 s is one second short of 24 hours. The next advance lands exactly on the
    // limit, which is already too late.
    clock.Advance(std::chrono::minutes(59) + std::chrono::seconds(59));
    EXPECT_EQ(client.Get("/user/info").Code(), 6000) << "the last second of the lifetime";

    clock.Advance(std::chrono::seconds(1));
    const Reply expired = client.Get("/user/info");
    EXPECT_EQ(expired.Code(), 4011) << "a rotation does not extend the lifetime";
    EXPECT_EQ(expired.Msg(), unknown.Msg()) << "answered as an unknown token is";
    // Logging in again starts a new lifetime.
    EXPECT_EQ(LoggedIn("gina").Get("/user/info").Code(), 6000);
}

TEST_F(AuthTest, TheRotatedOutTokenIsAcceptedOnlyWithinItsGrace) {
    auto options = Options();
    options.tokenRotateEvery = 2;
    options.tokenTimes.previousGrace = std::chrono::seconds(60);
    Start(options);
    Client client = LoggedIn("ivan");
    // Copied before the rotation, so it goes on holding the token that is about to be replaced.
    Client late = client;
    client.Get("/user/info");
    ASSERT_FALSE(client.Get("/user/info").Header("tk").empty());

    // The grace is exclusive at its end: 59 seconds after the rotation the old token passes, at 60
    // it does not. No second rotation happens in between, so time alone ends it.
    clock.Advance(std::chrono::seconds(59));
    EXPECT_EQ(late.Get("/user/info").Code(), 6000);
    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(late.Get("/user/info").Code(), 4011);
    EXPECT_EQ(client.Get("/user/info").Code(), 6000);
}

TEST_F(AuthTest, DefaultTokenTimesOutlastDaysOfPlay) {
    // Only the rotation is set. The lifetime and the grace stay at their defaults, since those are
    // what is tested: the last day's requests come more than five days after the login.
    auto options = Options();
    options.tokenRotateEvery = 3;
    Start(options);
    Client client = LoggedIn("june");
    // A player who comes back every day for six days, with a request now and then that left
    // just before a rotation and arrives a few seconds later with the token it had.
    for (int day = 0; day < 6; ++day) {
        for (int i = 0; i < 5; ++i) {
            // The copy is taken before the client's request. If that request rotates the token,
            // late arrives with the replaced one; otherwise it still has the current one. Both
            // must be accepted.
            Client late = client;
            ASSERT_EQ(client.Get("/user/info").Code(), 6000) << "day " << day;
            clock.Advance(std::chrono::seconds(5));
            EXPECT_EQ(late.Get("/user/info").Code(), 6000) << "day " << day;
        }
        clock.Advance(std::chrono::hours(24));
    }
}

TEST_F(AuthTest, LoginCodesNameAccountsAndBadCodesAreRefused) {
    Start();
    // The part before the dot names the account, and what follows tells one authorisation from
    // another. Both logins therefore reach user 1.
    Client first = LoggedIn("erin.1");
    Client again = LoggedIn("erin.2");  // another authorisation of the same account
    EXPECT_EQ(first.Get("/user/info").Code(), 4011) << "a new login ends the earlier session";
    EXPECT_EQ(again.Get("/user/info").Records().at("id"), "1");

    // Empty, with a percent sign, with a space, with bytes outside ASCII, and too long at 65
    // characters.
    const std::string badCodes[] = {"", "a%20b", "a b", "caf\xc3\xa9", std::string(65, 'a')};
    for (const auto& bad : badCodes) {
        Client client(*server);
        EXPECT_EQ(client.Login(bad).Code(), 8001) << bad;
    }
}

TEST_F(AuthTest, BindingAnAccountOfAnotherUserGivesAOneTimeRefreshTicket) {
    Start();
    Client owner = LoggedIn("frank");
    ASSERT_EQ(owner.Get("/user/info").Records().at("id"), "1");

    // An account from a guest code has no openId until one is bound to it.
    Client guest = LoggedIn("guest-device42");
    EXPECT_EQ(guest.Get("/user/info").Records().at("openId"), "");
    // The code belongs to user 1 already, so nothing is bound. The reply carries a ticket for
    // logging in as that user, and the guest gets no new signing key.
    const Reply bind = guest.PostForm("/user/bindWechat", {{"code", "frank"}});
    ASSERT_EQ(bind.Code(), 6000) << bind.text;
    const std::string ticket = bind.Records().at("refreshUid");
    ASSERT_FALSE(ticket.empty());
    EXPECT_TRUE(bind.Header("st").empty());

    Client relogin(*server);
    ASSERT_EQ(relogin.LoginWithTicket(ticket).Code(), 6000);
    EXPECT_EQ(relogin.Get("/user/info").Records().at("id"), "1");
    EXPECT_EQ(Client(*server).LoginWithTicket(ticket).Code(), 8001) << "tickets work once";

    // A free account binds to the caller, with a new token and signing key.
    Client other = LoggedIn("guest-device43");
    // Nobody has logged in as gina on this server, so the account is free. Binding it renews the
    // session, and an empty refreshUid says that no other login is needed.
    const Reply own = other.PostForm("/user/bindWechat", {{"code", "gina"}});
    ASSERT_EQ(own.Code(), 6000);
    EXPECT_FALSE(own.Header("st").empty());
    EXPECT_EQ(own.Records().at("refreshUid"), "");
    EXPECT_FALSE(other.Get("/user/info").Records().at("openId").get<std::string>().empty());
}

}  // namespace
}  // namespace sandbox_test

namespace sandbox_test {
namespace {

TEST_F(AuthTest, RequestLogCarriesNoSecretsInTheClear) {
    auto options = Options();
    options.logRequests = true;
    Start(options);
    // Capturing has to start before the first request, or its log lines would go to the real
    // stderr and escape the search.
    testing::internal::CaptureStderr();
    Client client(*server);
    ASSERT_EQ(client.Login("secret_wechat_code").Code(), 6000);
    client.Get("/user/info");
    Client stranger(*server);
    stranger.token = "feedfacefeedfacefeedfacefeedface";
    stranger.Get("/user/info");
    // Stopping the server first makes sure that no request is still being logged when the captured
    // text is read.
    server->Stop();
    const std::string log = testing::internal::GetCapturedStderr();
    // Shows that requests were logged at all. With an empty log the searches below would pass
    // without proving anything.
    EXPECT_NE(log.find("/user/info"), std::string::npos) << log;
    // The unknown token is included because a refused request must not leak what it carried
    // either.
    for (const std::string& secret :
         {client.token, client.signingKey, std::string("secret_wechat_code"), stranger.token}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace sandbox_test
