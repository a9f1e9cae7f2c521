/*
 * Checks the sandbox's money rules twice: first by calling the rule functions directly, then over
 * HTTP against a running server with logged-in players. Each server test sets its options, calls
 * Start and only then logs in, because the options are handed over at the start. The server and
 * the clock come from the fixture, and moving the clock by 24 hours is how a test reaches the next
 * day. Three units meet here: video rewards are in cents, balances in yuan, and coins are
 * ten-thousandths of a yuan, so 1 cent is 100 coins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "apps/sandbox/Economy.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using sandbox::EconomyRules;

TEST(EconomyRulesTest, EcpmRewardFollowsTheBandsAndLimits) {
    EconomyRules rules;
    struct Case {
        double ecpm;
        int cents;
    };
    // Fractions of a cent are dropped, not rounded: 146.99 gives 7.64 and pays 7. The last two
    // rows separate the formula from the limit: 2000 still pays its full 104, while 50000 would
    // give 2600 by the same ratio and is held at 300.
    const Case cases[] = {
        {0, 0},       // nothing watched, nothing paid
        {1.5, 1},     // below a cent: the minimum
        {100, 5},     // 100 × 0.52 ÷ 10 = 5.2
        {146.99, 7},  // the upper bound belongs to the next band: 146.99 × 0.52 ÷ 10
        {2000, 104}, {50000, 300},  // above every band and above the per-video maximum
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sandbox::EcpmRewardCents(c.ecpm, rules), c.cents) << c.ecpm;
    }
    // The second argument is what the day has already paid. With 20 cents of room a 50-cent reward
    // shrinks to 20, and with no room it becomes 0, so the result does not go negative.
    EXPECT_EQ(sandbox::CapEcpmReward(50, rules.dailyEcpmCapCents - 20, rules), 20);
    EXPECT_EQ(sandbox::CapEcpmReward(50, rules.dailyEcpmCapCents, rules), 0);
}

TEST(EconomyRulesTest, EcpmTextMustBeAPlainNumberInRange) {
    EconomyRules rules;
    EXPECT_EQ(sandbox::ParseEcpm("12.5", rules), 12.5);
    // A lenient parser would take several of these: strtod reads 1e3 and nan as numbers and stops
    // at the x of 12.5x with 12.5. Here the whole text has to be a plain decimal, and a refused
    // text gives a result that tests false.
    for (const char* bad : {"", "abc", "-1", "1e3", "nan", "12.5x", "100001"}) {
        EXPECT_FALSE(sandbox::ParseEcpm(bad, rules)) << bad;
    }
}

TEST(EconomyRulesTest, RejectsInconsistentRules) {
    EconomyRules rules;
    // Only one list is shortened and all else keeps its default, so the refusal can come only from
    // the ratios.
    rules.netEcpmRatio.pop_back();
    EXPECT_THROW(sandbox::ValidateEconomyRules(rules), sandbox::EconomyError);
    // Back to the defaults first; with the shortened ratios still in place the second check would
    // throw for the old reason and prove nothing about the gears.
    rules = EconomyRules{};
    rules.ratioGears.clear();
    EXPECT_THROW(sandbox::ValidateEconomyRules(rules), sandbox::EconomyError);
}

class EconomyTest : public SandboxTest {
protected:
    // Reports one watched video as a signed form. The transaction id identifies the video: tests
    // pass a new id for each new reward and repeat an id to play a client's retry.
    Reply Confirm(Client& client, const std::string& transId, const std::string& ecpm) {
        return client.PostForm(
            "/ecpm/reward/multiple/v2",
            SignedVideo(transId, ecpm, {{"adSlotId", "slot1"}, {"adType", "PassLevel"}}));
    }
    // The balance in yuan, read from the server on each call. It is a floating-point number, so
    // callers compare with a tolerance of 1e-6, a hundredth of one coin.
    double Available(Client& client) {
        return client.Get("/accountV2/info").Records().at("cashWithdrawAvailable").get<double>();
    }
    // Asks for the current gear directly before withdrawing and sends its id as the code. The id
    // must not be kept between calls, because an accepted withdrawal moves the player to another
    // gear.
    Reply WithdrawAll(Client& client) {
        const std::string gear = client.Get("/scene/getUserCurrentRatio").Records().at("id");
        return client.Get("/accountV2/ecpm/withdraw/all", {{"withdrawCode", gear}});
    }
};

TEST_F(EconomyTest, AFullDayOfRewardsAndWithdrawals) {
    auto options = Options();
    // Both limits are set low so that one day can reach them: the first withdrawal pays 0.95 yuan,
    // and the second is cut to the 0.55 that remains of 1.5.
    options.economy.withdrawDailyCount = 2;
    options.economy.withdrawDailySumCoins = 15000;  // 1.5 yuan
    Start(options);
    Client client = LoggedIn("hana");

    // Two videos: 5 and 10 cents.
    EXPECT_EQ(Confirm(client, "t1", "100").Records().at("amount"), 5);
    EXPECT_EQ(Confirm(client, "t2", "200").Records().at("amount"), 10);
    EXPECT_NEAR(Available(client), 0.15, 1e-6);

    // Below 0.3 yuan: refused with the game's code, nothing taken.
    Reply refused = WithdrawAll(client);
    // 6000 is the code of an accepted request. For a refusal the test asks only that the code is
    // another one, and the message tells which limit applied.
    EXPECT_NE(refused.Code(), 6000);
    EXPECT_EQ(refused.Msg(), "once_withdrawable_low_limit");
    EXPECT_NEAR(Available(client), 0.15, 1e-6);

    // The novice packet (0.5 yuan, once) and a bubble packet (3000 ten-thousandths).
    const Reply novice =
        client.Get("/scene/reward/v2", {{"sceneCode", "test_new"}, {"currentQualifyNum", "1"}});
    EXPECT_EQ(novice.Records().at("amount"), 50);
    EXPECT_NE(
        client.Get("/scene/reward/v2", {{"sceneCode", "test_new"}, {"currentQualifyNum", "1"}})
            .Code(),
        6000);
    EXPECT_EQ(
        client.Get("/scene/reward/v2", {{"sceneCode", "pop_reward"}, {"currentQualifyNum", "1"}})
            .Records()
            .at("amount"),
        3000);
    // 0.15 from the videos, 0.50 from the novice packet and 0.30 from the bubble make 0.95. The
    // two amounts above use different units, 50 cents against 3000 coins, and the refused second
    // novice packet adds nothing.
    EXPECT_NEAR(Available(client), 0.95, 1e-6);

    // Accepted: the whole balance in whole cents; the gear moves up.
    const std::string gearBefore = client.Get("/scene/getUserCurrentRatio").Records().at("id");
    const Reply accepted = WithdrawAll(client);
    ASSERT_EQ(accepted.Code(), 6000) << accepted.text;
    EXPECT_NEAR(accepted.Records().at("cashAmount").get<double>(), 0.95, 1e-6);
    EXPECT_NEAR(Available(client), 0.0, 1e-6);
    // The new id is also what the next WithdrawAll picks up and sends.
    EXPECT_NE(client.Get("/scene/getUserCurrentRatio").Records().at("id"), gearBefore);

    // The day's sum leaves 0.55 yuan: a 1 yuan balance is paid up to it.
    for (int i = 0; i < 10; ++i) {
        Confirm(client, "more" + std::to_string(i), "200");
    }
    const Reply capped = WithdrawAll(client);
    ASSERT_EQ(capped.Code(), 6000) << capped.text;
    EXPECT_NEAR(capped.Records().at("cashAmount").get<double>(), 0.55, 1e-6);
    // The ten videos brought 1.00 yuan and 0.55 was paid out. What exceeds the day's sum stays in
    // the account, and the request is shortened, not refused.
    EXPECT_NEAR(Available(client), 0.45, 1e-6);

    // Two withdrawals a day.
    EXPECT_EQ(WithdrawAll(client).Msg(), "daily_withdraw_all_times");

    // History, newest first.
    const Reply history = client.Get("/accountV2/withdraw/list", {{"page", "1"}, {"size", "120"}});
    // Only the two paid withdrawals are listed; the refused attempts before and after them leave
    // no entry.
    ASSERT_EQ(history.Records().at("total"), 2);
    EXPECT_NEAR(history.Records().at("records")[0].at("cashAmount").get<double>(), 0.55, 1e-6);
    EXPECT_EQ(history.Records().at("records")[0].at("transferFlag"), "1");

    // The next day the count starts again; the day's sum is the limit now.
    clock.Advance(std::chrono::hours(24));
    // Fifteen videos of 10 cents add 1.50 to the 0.45 left over. The balance of 1.95 is therefore
    // above the daily sum, which makes the sum the limit that decides.
    for (int i = 0; i < 15; ++i) {
        Confirm(client, "day2_" + std::to_string(i), "200");
    }
    const Reply nextDay = WithdrawAll(client);
    ASSERT_EQ(nextDay.Code(), 6000) << nextDay.text;
    EXPECT_NEAR(nextDay.Records().at("cashAmount").get<double>(), 1.5, 1e-6);
    // One of two withdrawals is used and 0.45 yuan is left, above the 0.3 minimum, so only the
    // day's sum can refuse here. On the first day both the count and the sum were used up, and the
    // count was the one named.
    EXPECT_EQ(WithdrawAll(client).Msg(), "daily_user_withdraw_sum");

    // Other players see masked names in the notice list.
    const Reply notices = client.Get("/account/withdraw/playList");
    // Only the first character of the display name stays readable.
    EXPECT_EQ(notices.Records()[0].at("userName"), "玩**");
}

TEST_F(EconomyTest, SingleWithdrawalOfAnOptionKeepsItsLimits) {
    Start();
    Client client = LoggedIn("olaf");
    for (int i = 0; i < 8; ++i) {
        Confirm(client, "w" + std::to_string(i), "200");  // 0.80 yuan
    }
    // Option 4001: 0.3 yuan, once a day and once in a lifetime.
    const Reply first = client.Get("/account/withdraw/create", {{"withdrawCode", "4001"}});
    ASSERT_EQ(first.Code(), 6000) << first.text;
    EXPECT_NEAR(first.Records().at("cashAmount").get<double>(), 0.3, 1e-6);
    EXPECT_NEAR(Available(client), 0.5, 1e-6);
    EXPECT_EQ(client.Get("/account/withdraw/create", {{"withdrawCode", "4001"}}).Msg(),
              "daily_withdraw_all_times");
    // A new day lifts the once-a-day limit, so the same message now has to come from the lifetime
    // limit. Without this step the test could not tell the two apart.
    clock.Advance(std::chrono::hours(24));
    EXPECT_EQ(client.Get("/account/withdraw/create", {{"withdrawCode", "4001"}}).Msg(),
              "daily_withdraw_all_times");
    // 1 yuan is more than the balance.
    EXPECT_EQ(client.Get("/account/withdraw/create", {{"withdrawCode", "4002"}}).Msg(),
              "once_withdrawable_low_limit");
    EXPECT_NE(client.Get("/account/withdraw/create", {{"withdrawCode", "9999"}}).Code(), 6000);
    EXPECT_NE(client.Get("/accountV2/ecpm/withdraw/all", {{"withdrawCode", "9999"}}).Code(), 6000);
    // Still 0.80 less the one payment of 0.30: none of the refused requests, including those with
    // an unknown code, has taken anything.
    EXPECT_NEAR(Available(client), 0.5, 1e-6);
}

TEST_F(EconomyTest, SliderCheckWantsThreeNumbers) {
    Start();
    Client client = LoggedIn("pia");
    EXPECT_EQ(client.Get("/user/checkCaptchaValue", {{"captchaValue", "1.25_3.5_0.42"}}).Code(),
              6000);
    // The last text has two separators and so three parts, but the middle one is empty: counting
    // the separators is not enough, each part must be a number.
    for (const char* bad : {"", "1_2", "1_2_3_4", "a_2_3", "1__3"}) {
        EXPECT_NE(client.Get("/user/checkCaptchaValue", {{"captchaValue", bad}}).Code(), 6000)
            << bad;
    }
}

TEST_F(EconomyTest, TheSameTransactionIsCreditedOnce) {
    Start();
    Client client = LoggedIn("ivan");
    const Reply first = Confirm(client, "tx-42", "300");
    ASSERT_EQ(first.Code(), 6000);
    // Taken from the first answer instead of being written out, so the test keeps working if the
    // reward rules change.
    const int amount = first.Records().at("amount");
    // A reward of 0 would make the balance checks below pass even if the transaction were credited
    // twice.
    EXPECT_GT(amount, 0);

    const Reply repeated = Confirm(client, "tx-42", "300");
    EXPECT_EQ(repeated.Code(), 6000);
    EXPECT_EQ(repeated.Records().at("amount"), amount) << "the first answer again";
    // The same answer alone does not prove a single credit, so the balance is checked as well.
    EXPECT_NEAR(Available(client), amount / 100.0, 1e-6);

    // The answer lost on the way back: the retry gets it without a second credit.
    server->Faults().Set("/ecpm/reward/multiple/v2", {.dropConnection = true, .times = 1});
    // The client reports status 0 when no HTTP answer arrives. The fault is set for one request,
    // so the retry on the next line gets through.
    EXPECT_EQ(Confirm(client, "tx-43", "300").status, 0);
    EXPECT_EQ(Confirm(client, "tx-43", "300").Records().at("amount"), amount);
    // Four confirmations were sent for two ids, and the balance holds exactly two rewards.
    EXPECT_NEAR(Available(client), 2 * amount / 100.0, 1e-6);

    // Another player cannot reuse the id; forms without one are refused.
    Client other = LoggedIn("judy");
    // Transaction ids count across all accounts. A second player gets a refusal, not the stored
    // answer, and the balance below stays at 0.
    EXPECT_NE(Confirm(other, "tx-42", "300").Code(), 6000);
    EXPECT_NE(other.PostForm("/ecpm/saveAndRewardV2", {}).Code(), 6000);
    EXPECT_NEAR(Available(other), 0.0, 1e-6);
}

TEST_F(EconomyTest, DailyCapAnswersZeroOnceReached) {
    auto options = Options();
    options.economy.dailyEcpmCapCents = 12;
    Start(options);
    Client client = LoggedIn("kate");
    // Each video is worth 10 cents under a cap of 12: the first is paid in full, the second gets
    // the 2 that are left, the third gets 0. The ids differ, so no answer is a repeat of an
    // earlier one.
    EXPECT_EQ(Confirm(client, "a", "200").Records().at("amount"), 10);
    EXPECT_EQ(Confirm(client, "b", "200").Records().at("amount"), 2);
    EXPECT_EQ(Confirm(client, "c", "200").Records().at("amount"), 0);
    clock.Advance(std::chrono::hours(24));
    // The cap belongs to the day, so the next day pays the full 10 again.
    EXPECT_EQ(Confirm(client, "d", "200").Records().at("amount"), 10);
}

TEST_F(EconomyTest, PiggyBankReleasesYesterdaysFrozenCoinsOnce) {
    Start();
    Client client = LoggedIn("leo");
    Confirm(client, "p1", "2000");  // 104 cents, and 10 % of it frozen
    auto account = client.Get("/accountV2/info").Records();
    // 104 cents are 10400 coins, and a tenth of them is 1040.
    EXPECT_EQ(account.at("coinFreezeToday"), 1040);
    EXPECT_EQ(account.at("coinFreezeYesterday"), 0);
    // Nothing was frozen yesterday, so taking on the same day gives 0 and leaves today's coins
    // frozen.
    EXPECT_EQ(client.Get("/account/yesterdayCoin/take").Records().at("coin"), 0);

    clock.Advance(std::chrono::hours(24));
    EXPECT_EQ(client.Get("/accountV2/info").Records().at("coinFreezeYesterday"), 1040);
    EXPECT_EQ(client.Get("/account/yesterdayCoin/take").Records().at("coin"), 1040);
    // The first take has emptied yesterday's share, so a repeat pays nothing.
    EXPECT_EQ(client.Get("/account/yesterdayCoin/take").Records().at("coin"), 0);
    // The frozen tenth comes on top of the reward and is not held back from it: 1.04 yuan plus
    // 1040 coins, which are 0.104 yuan.
    EXPECT_NEAR(Available(client), 1.04 + 0.104, 1e-6);
}

TEST_F(EconomyTest, SceneListCarriesTheGearsAndGiftsWithTheirLimits) {
    Start();
    Client client = LoggedIn("mia");
    const Reply list = client.Get("/scene/list");
    ASSERT_EQ(list.Code(), 6000);
    std::vector<std::string> codes;
    for (const auto& entry : list.Records()) {
        codes.push_back(entry.at("sceneCode"));
    }
    EXPECT_NE(std::find(codes.begin(), codes.end(), "tuse_ExtraReward1"), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "withdrawal_2"), codes.end());

    // A daily dividend once per day and level row, paying that row's amount; a level that is
    // no row, unknown scenes and bad numbers are refused.
    const SignedQuery dividend{{"sceneCode", "real_withdrawal"}, {"currentQualifyNum", "4"}};
    const Reply first = client.Get("/scene/reward/v2", dividend);
    ASSERT_EQ(first.Code(), 6000);
    EXPECT_EQ(first.Records().at("amount"), 30);
    EXPECT_NE(client.Get("/scene/reward/v2", dividend).Code(), 6000);
    // Levels 4 and 9 are separate rows with their own daily limit, so the claim for 4 does not use
    // up the one for 9.
    const Reply other = client.Get("/scene/reward/v2",
                                   {{"sceneCode", "real_withdrawal"}, {"currentQualifyNum", "9"}});
    ASSERT_EQ(other.Code(), 6000);
    EXPECT_EQ(other.Records().at("amount"), 50);
    EXPECT_NE(
        client
            .Get("/scene/reward/v2", {{"sceneCode", "real_withdrawal"}, {"currentQualifyNum", "5"}})
            .Code(),
        6000);
    EXPECT_NE(
        client.Get("/scene/reward/v2", {{"sceneCode", "nope"}, {"currentQualifyNum", "1"}}).Code(),
        6000);
    // The scene exists and its number is accepted in another test, so the refusal here is due to
    // the level text.
    EXPECT_NE(
        client.Get("/scene/reward/v2", {{"sceneCode", "pop_reward"}, {"currentQualifyNum", "x"}})
            .Code(),
        6000);
    clock.Advance(std::chrono::hours(24));
    EXPECT_EQ(client.Get("/scene/reward/v2", dividend).Code(), 6000);
}

// Six threads send confirmations at once, each into its own account and into one shared account. A
// lost update would show as a balance that is too low, a failed request as a missing count, and a
// balance that left its bookings as a ledger error.
TEST_F(EconomyTest, ConcurrentRewardsKeepTheLedgerEqualToTheBalance) {
    auto options = Options();
    // More server threads than clients, so that requests can really overlap.
    options.threads = 8;
    // The shared account earns 175 × 5 = 875 cents in one day; the cap is put far above that so
    // that it cannot shorten a reward.
    options.economy.dailyEcpmCapCents = 1000000;
    Start(options);
    constexpr int kClients = 6;
    constexpr int kEach = 25;
    std::vector<Client> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(LoggedIn("load" + std::to_string(i)));
    }
    // Atomic because all the client threads add to it.
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            // Each thread works on its own copies, so no client object is used by two threads at
            // once. The copy of the first client still acts for the same account.
            Client client = clients[static_cast<std::size_t>(i)];
            Client shared = clients[0];  // everyone also confirms into one account
            for (int n = 0; n < kEach; ++n) {
                // Adds 1 for an accepted answer and 0 otherwise. The prefix, the thread number and
                // the counter make each id unique, so no confirmation is taken for a repeat.
                answered +=
                    Confirm(client, "c" + std::to_string(i) + "_" + std::to_string(n), "100")
                        .Code() == 6000;
                answered +=
                    Confirm(shared, "s" + std::to_string(i) + "_" + std::to_string(n), "100")
                        .Code() == 6000;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered, 2 * kClients * kEach);
    // The first account receives its owner's 25 videos and 25 from each of the 6 threads: 175 ×
    // 0.05 = 8.75 yuan.
    EXPECT_NEAR(Available(clients[0]), (kEach + kClients * kEach) * 0.05, 1e-6);
    EXPECT_TRUE(server->Data().CheckLedger().empty());
}

}  // namespace
}  // namespace sandbox_test
