// The withdrawal history in pages and the notice list of other players' withdrawals, read by a
// logged-in player from the sandbox.
#include <gtest/gtest.h>

#include "game/framework/events/EventManager.h"
#include "game/net/protocol/NetUrl.h"
#include "tests/game/net/withdraw/WithdrawFixture.h"

namespace {

class WithdrawHistoryTest : public WithdrawFlowFixture {};

TEST_F(WithdrawHistoryTest, TwoHundredFiftyWithdrawalsComeInThreePagesOf120) {
    // Both limits are raised far above what the test uses, since its withdrawals come one after
    // another. A packet is worth 3000 coins, so 250 of them make 750000 coins against a daily sum
    // of 10000000, and 250 withdrawals against a daily count of 1000.
    Begin("acct-history", [](sandbox::ServerOptions& options) {
        options.economy.withdrawDailyCount = 1000;
        options.economy.withdrawDailySumCoins = 10000000;
    });
    // Each withdrawal is a bubble packet of 0.3 yuan paid out again, on the server directly.
    sandbox::Store& store = server->Data();
    // The loop index gives each claim a different last argument. Claim and withdrawal alternate,
    // so each withdrawal pays out just the packet before it and leaves its own history entry.
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(store.ClaimScene(UserId(), "pop_reward", i).accepted);
        ASSERT_TRUE(store.WithdrawAll(UserId(), "").accepted);
    }
    std::vector<Withdrawals> pages;
    EventManager::OnGetWithdrawals().AddEventHandler(
        engine::Delegate<void(const Withdrawals&)>::Keyed(
            this, [&pages](const Withdrawals& page) { pages.push_back(page); }));
    // Settling after each request keeps the answers in request order, so pages[i] below holds page
    // i + 1.
    for (int page = 1; page <= 3; ++page) {
        net().GetWithdrawalsRecord(page, 120);
        Settle();
    }
    ASSERT_EQ(pages.size(), 3u);
    // 250 = 120 + 120 + 10, hence three pages with a short last one.
    const std::size_t sizes[] = {120, 120, 10};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(pages[i].current, i + 1);
        EXPECT_EQ(pages[i].pages, 3);
        EXPECT_EQ(pages[i].total, 250);
        // This is the requested page size, not the number of records: it stays 120 on the last
        // page, which holds 10.
        EXPECT_EQ(pages[i].size, 120);
        ASSERT_EQ(pages[i].records.size(), sizes[i]);
        EXPECT_FLOAT_EQ(pages[i].records.front().cashAmount, 0.3f);
        EXPECT_EQ(pages[i].records.front().transferFlag, "1");
    }
    // Each of the three page answers reports the total again, not its own share.
    EXPECT_EQ(AnalyticsWith({"withdraw_totaltimes", "250"}), 3);
    EXPECT_TRUE(store.CheckLedger().empty());
}

struct NoticeCase {
    const char* name;
    // A nonzero code is put into the fault table for a single request, so it cannot leak into the
    // next case.
    int faultCode;  // 0: the sandbox's own list
    bool list;
};

TEST_F(WithdrawHistoryTest, NoticeListIsShownAndAnythingButAListShowsNothing) {
    Begin("acct-notices");
    std::vector<std::vector<WithdrawPlayList>> shown;
    EventManager::OnShowNotice().AddEventHandler(
        engine::Delegate<void(const std::vector<WithdrawPlayList>&)>::Keyed(
            this, [&shown](const std::vector<WithdrawPlayList>& list) { shown.push_back(list); }));
    const NoticeCase cases[] = {
        {"list", 0, true},
        {"success without a list", 6000, false},
        {"refused", 7100, false},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.faultCode != 0) {
            sandbox::Fault answer;
            answer.code = c.faultCode;
            answer.msg = "success";
            answer.times = 1;
            server->Faults().Set(NetUrl::withdrawPlayList, answer);
        }
        shown.clear();
        const std::size_t from = log.lines().size();
        net().GetWithdrawPlayList();
        Settle();
        // The event fires exactly once per request even when no list came, and listeners then get
        // an empty list.
        ASSERT_EQ(shown.size(), 1u);
        if (c.list) {
            ASSERT_FALSE(shown[0].empty());
            EXPECT_FALSE(shown[0][0].userName.empty());
            EXPECT_GT(shown[0][0].cashAmount, 0.0f);
            EXPECT_EQ(LinesWith("公告：通过接口/account/withdraw/playList，返回数据长度：" +
                                    std::to_string(shown[0].size()),
                                from),
                      1);
        } else {
            EXPECT_TRUE(shown[0].empty());
            EXPECT_EQ(LinesWith("公告：", from), 0);
        }
    }
}

}  // namespace
