// Withdrawals keyed by the client's request id: a key pays once, its repeats (a lost answer
// among them) get the first answer, parallel requests never pay more than the balance, and bad
// parameters are refused with the request error.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "apps/sandbox/Economy.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

constexpr int kBadRequest = 4000;
constexpr int kRefused = 7100;

class WithdrawTest : public SandboxTest {
protected:
    // One video of eCPM 2000: 1.04 yuan.
    void Earn(Client& client, const std::string& transId) {
        const Reply reply = client.PostForm(
            "/ecpm/reward/multiple/v2",
            SignedVideo(transId, "2000", {{"adSlotId", "slot1"}, {"adType", "PassLevel"}}));
        ASSERT_EQ(reply.Code(), 6000) << reply.text;
    }
    double Available(Client& client) {
        return client.Get("/accountV2/info").Records().at("cashWithdrawAvailable").get<double>();
    }
    int HistoryTotal(Client& client) {
        return client.Get("/accountV2/withdraw/list", {{"page", "1"}, {"size", "20"}})
            .Records()
            .at("total");
    }
    static Reply WithdrawAll(Client& client, const std::string& requestId) {
        return client.Get("/accountV2/ecpm/withdraw/all", {{"requestId", requestId}});
    }
};

TEST_F(WithdrawTest, AKeyIsPaidOnceAndItsRepeatsGetTheFirstAnswer) {
    Start();
    Client client = LoggedIn("quinn");
    Earn(client, "v1");
    Earn(client, "v2");

    const Reply paid = WithdrawAll(client, "key-paid-0001");
    ASSERT_EQ(paid.Code(), 6000) << paid.text;
    EXPECT_NEAR(paid.Records().at("cashAmount").get<double>(), 2.08, 1e-6);
    // The balance is gone, yet the repeat is the first answer, not a refusal.
    const Reply again = WithdrawAll(client, "key-paid-0001");
    EXPECT_EQ(again.Code(), 6000) << again.text;
    EXPECT_EQ(again.Records(), paid.Records());
    EXPECT_NEAR(Available(client), 0.0, 1e-6);

    // A refusal is a first answer too: the same key stays refused after new earnings.
    EXPECT_EQ(WithdrawAll(client, "key-refused-01").Msg(), "once_withdrawable_low_limit");
    Earn(client, "v3");
    EXPECT_EQ(WithdrawAll(client, "key-refused-01").Msg(), "once_withdrawable_low_limit");

    // The answer lost on the way back: the repeat with its key gets it, paid once.
    server->Faults().Set("/accountV2/ecpm/withdraw/all", {.dropConnection = true, .times = 1});
    EXPECT_EQ(WithdrawAll(client, "key-lost-0001").status, 0);
    const Reply recovered = WithdrawAll(client, "key-lost-0001");
    ASSERT_EQ(recovered.Code(), 6000) << recovered.text;
    EXPECT_NEAR(recovered.Records().at("cashAmount").get<double>(), 1.04, 1e-6);
    EXPECT_NEAR(Available(client), 0.0, 1e-6);
    EXPECT_EQ(HistoryTotal(client), 2);

    // A key belongs to one withdrawal of one player.
    Earn(client, "v4");
    EXPECT_EQ(client
                  .Get("/account/withdraw/create",
                       {{"withdrawCode", "4001"}, {"requestId", "key-paid-0001"}})
                  .Code(),
              kBadRequest);
    Client other = LoggedIn("rosa");
    Earn(other, "o1");
    const Reply othersOwn = WithdrawAll(other, "key-paid-0001");
    EXPECT_EQ(othersOwn.Code(), 6000) << othersOwn.text;
    EXPECT_NEAR(Available(other), 0.0, 1e-6);
    EXPECT_NEAR(Available(client), 1.04, 1e-6);
}

TEST_F(WithdrawTest, FiftyParallelWithdrawAllsNeverPayMoreThanTheBalance) {
    auto options = Options();
    options.threads = 8;
    options.economy.withdrawDailyCount = 100;  // only the balance may stop them
    Start(options);
    Client client = LoggedIn("sven");
    for (int i = 0; i < 3; ++i) {
        Earn(client, "p" + std::to_string(i));
    }
    const std::int64_t before = 3 * 10400;

    constexpr int kRequests = 50;
    std::mutex mutex;
    std::vector<Reply> replies(kRequests);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRequests; ++i) {
        threads.emplace_back([&, i] {
            Client own = client;
            // Pairs of requests share a key, as a repeat racing its original.
            Reply reply = WithdrawAll(own, "parallel-" + std::to_string(i / 2));
            std::lock_guard lock(mutex);
            replies[static_cast<std::size_t>(i)] = std::move(reply);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::string> paidKeys;
    double paid = 0;
    for (int i = 0; i < kRequests; ++i) {
        const Reply& reply = replies[static_cast<std::size_t>(i)];
        if (reply.Code() == 6000) {
            if (paidKeys.insert(std::to_string(i / 2)).second) {
                paid += reply.Records().at("cashAmount").get<double>();
            }
        } else {
            EXPECT_EQ(reply.Msg(), "once_withdrawable_low_limit") << reply.text;
        }
        // Both requests of a key got the same answer.
        if (i % 2 == 1) {
            EXPECT_EQ(reply.Code(), replies[static_cast<std::size_t>(i - 1)].Code());
        }
    }
    EXPECT_EQ(paidKeys.size(), 1u);
    EXPECT_NEAR(paid, sandbox::CoinsToYuan(before), 1e-6);
    EXPECT_NEAR(Available(client), 0.0, 1e-6);
    EXPECT_EQ(HistoryTotal(client), 1);
    EXPECT_TRUE(server->Data().CheckLedger().empty());
}

struct ParameterCase {
    const char* path;
    SignedQuery params;
    int code;
};

TEST_F(WithdrawTest, BadWithdrawalHistoryAndSliderParametersAreRequestErrors) {
    Start();
    Client client = LoggedIn("tove");
    const ParameterCase cases[] = {
        {"/accountV2/ecpm/withdraw/all", {{"requestId", "short"}}, kBadRequest},
        {"/accountV2/ecpm/withdraw/all", {{"requestId", "has a blank 01"}}, kBadRequest},
        {"/accountV2/ecpm/withdraw/all", {{"requestId", std::string(65, 'k')}}, kBadRequest},
        {"/account/withdraw/create", {}, kBadRequest},
        {"/account/withdraw/create", {{"withdrawCode", "4001"}, {"index", "2"}}, kBadRequest},
        {"/account/withdraw/create", {{"withdrawCode", "4001"}, {"index", "x"}}, kBadRequest},
        {"/account/withdraw/create",
         {{"withdrawCode", "4001"}, {"captchaValue", "1_2"}},
         kBadRequest},
        // Well formed: refused only for the empty balance.
        {"/account/withdraw/create",
         {{"withdrawCode", "4001"}, {"index", "1"}, {"captchaValue", "1.5_2.5_0.42"}},
         kRefused},
        {"/accountV2/withdraw/list", {{"page", "0"}, {"size", "20"}}, kBadRequest},
        {"/accountV2/withdraw/list", {{"page", "1"}, {"size", "0"}}, kBadRequest},
        {"/accountV2/withdraw/list", {{"page", "1"}, {"size", "201"}}, kBadRequest},
        {"/accountV2/withdraw/list", {{"page", "x"}, {"size", "20"}}, kBadRequest},
        {"/accountV2/withdraw/list", {{"size", "20"}}, kBadRequest},
        {"/accountV2/withdraw/list", {{"page", "3"}, {"size", "200"}}, 6000},
        {"/user/checkCaptchaValue", {}, kBadRequest},
        {"/user/checkCaptchaValue", {{"captchaValue", "1_2_x"}}, kRefused},
    };
    for (const ParameterCase& c : cases) {
        const Reply reply = client.Get(c.path, c.params);
        EXPECT_EQ(reply.Code(), c.code) << c.path << " " << reply.text;
        EXPECT_FALSE(reply.Msg().empty());
    }
    EXPECT_EQ(HistoryTotal(client), 0);
}

}  // namespace
}  // namespace sandbox_test
