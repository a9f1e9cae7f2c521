// Withdrawals of a logged-in player against the sandbox: the success with its counters, uploads
// and history, every refusal tip, the device check before a counted withdrawal with the single
// withdrawal that follows a clean device, and an answer lost on the way back, paid once.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/framework/events/EventManager.h"
#include "game/net/WithdrawDataMgr.h"
#include "game/net/protocol/NetUrl.h"
#include "game/persistence/StoreBackend.h"
#include "tests/game/net/withdraw/WithdrawFixture.h"

namespace {

class WithdrawFlowTest : public WithdrawFlowFixture {
protected:
    int Today() { return data().m_UserGameContentThree.todayUserWithdrawFrequency; }
    int Lifetime() { return data().m_UserGameContentTwo.userWithdrawFrequency; }

    void OpenWithdrawNumCheck() {
        configJson& config = *web().Config;
        config.isOpenWithdrawNumCheck = "true";
        config.withdrawNumOnTag1 = config.withdrawNumOnTag2 = config.withdrawNumOnTag3 = 1;
    }

    const WithdrawRecords& Option(const std::string& code) {
        for (const WithdrawRecords& option : WithdrawDataMgr::Instance().WithdrawList()) {
            if (option.withdrawCode == code) {
                return option;
            }
        }
        ADD_FAILURE() << "no option " << code;
        static const WithdrawRecords none;
        return none;
    }

    // A withdrawal run to its end, the transport's repetition of a lost request included (it
    // waits on the virtual clock with nothing in flight).
    void WithdrawThroughRetries() {
        Withdraw();
        host.RunFrames(60);
        Settle();
    }

    void ExpectSuccessTip() {
        ASSERT_EQ(NetTips::Shown().size(), 1u);
        const NetTip& tip = NetTips::Shown()[0];
        EXPECT_EQ(tip.kind, NetTip::Kind::Common);
        EXPECT_EQ(tip.text, "恭喜您,提现成功!");
        EXPECT_EQ(tip.buttons, 1);
    }
};

TEST_F(WithdrawFlowTest, ThirtyCentsArePaidCountedUploadedAndInTheHistory) {
    Begin("acct-withdraw-ok");
    Fund(1);
    ASSERT_FLOAT_EQ(LocalBalance(), 0.3f);
    const int lifetime = Lifetime();
    std::vector<Withdrawals> pages;
    EventManager::OnGetWithdrawals().AddEventHandler(
        engine::Delegate<void(const Withdrawals&)>::Keyed(
            this, [&pages](const Withdrawals& page) { pages.push_back(page); }));

    Withdraw();
    ExpectSuccessTip();
    EXPECT_EQ(Lifetime(), lifetime + 1);
    EXPECT_EQ(Today(), 1);
    EXPECT_EQ(LedgerCoins(), 0);
    ExpectBalanceIsTheLedger();
    EXPECT_EQ(LinesWith("接口：/accountV2/ecpm/withdraw/all 数据返回：wrj.code6000"), 1);
    EXPECT_EQ(LinesWith("requestId=wd"), 1);
    EXPECT_EQ(AnalyticsWith({"cash_withdraw", "succeed"}), 1);
    EXPECT_EQ(AnalyticsWith({"withdrawal_account"}), 1);
    // Both counters reached the server's copies of the content records.
    const UserContentInfoRecords stored = server->Data().Content(UserId());
    EXPECT_NE(stored.content2.find("\"userWithdrawFrequency\":" + std::to_string(lifetime + 1)),
              std::string::npos);
    EXPECT_NE(stored.content3.find("\"todayUserWithdrawFrequency\":1"), std::string::npos);

    net().GetWithdrawalsRecord(1, 120);
    Settle();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].total, 1);
    ASSERT_EQ(pages[0].records.size(), 1u);
    EXPECT_FLOAT_EQ(pages[0].records[0].cashAmount, 0.3f);
    EXPECT_EQ(AnalyticsWith({"withdraw_totaltimes"}), 1);
}

struct RefusalCase {
    const char* name;
    int funding;          // bubble packets before the withdrawal
    const char* ratioId;  // "" keeps the player's gear
    bool injected;        // the refusal comes from the fault table, not from the rules
    const char* msg;      // the server's refusal
    const char* tip;      // "" for none
};

TEST_F(WithdrawFlowTest, EachRefusalShowsItsTipAndChangesNothing) {
    Begin("acct-withdraw-refused");
    const RefusalCase cases[] = {
        {"balance too low", 0, "", false, "once_withdrawable_low_limit",
         "满0.3元才能提现哦，继续赚钱吧！"},
        {"no attempts left", 1, "", true, "daily_withdraw_all_times",
         "今天的提现机会用完啦，请明天再来！"},
        {"day's sum used", 0, "", true, "daily_user_withdraw_sum",
         "今天的提现额度用完啦，请明天再来！"},
        // Any other reason is shown as the server says it.
        {"unknown gear", 0, "9999", false, "提现档位无效", "提现档位无效"},
        {"no reason", 0, "", true, "", ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fund(c.funding);
        const std::string gear = StoreBackend::Prefs().GetString("CurrentRatioID", "");
        if (*c.ratioId) {
            StoreBackend::Prefs().SetString("CurrentRatioID", c.ratioId);
        }
        if (c.injected) {
            sandbox::Fault refusal;
            refusal.code = 7100;
            refusal.msg = c.msg;
            refusal.times = 1;
            server->Faults().Set(NetUrl::postWithdrawAllUrl, refusal);
        }
        const std::int64_t ledger = LedgerCoins();
        const int lifetime = Lifetime();
        NetTips::Shown().clear();
        analytics.Clear();
        const std::size_t from = log.lines().size();

        Withdraw();
        StoreBackend::Prefs().SetString("CurrentRatioID", gear);
        EXPECT_EQ(LinesWith(std::string("wrj.msg:") + c.msg + ";", from), 1)
            << "the answer is logged";
        if (*c.tip) {
            ASSERT_EQ(NetTips::Shown().size(), 1u);
            EXPECT_EQ(NetTips::Shown()[0].kind, NetTip::Kind::Text);
            EXPECT_EQ(NetTips::Shown()[0].text, c.tip);
            EXPECT_EQ(AnalyticsWith({"cash_withdraw", c.msg}), 1);
        } else {
            EXPECT_TRUE(NetTips::Shown().empty());
            EXPECT_EQ(AnalyticsWith({"cash_withdraw"}), 0);
        }
        EXPECT_EQ(LedgerCoins(), ledger);
        EXPECT_EQ(Lifetime(), lifetime);
        EXPECT_EQ(Today(), 0);
    }
}

TEST_F(WithdrawFlowTest, SecondWithdrawalOfTheDayChecksTheDeviceThenWithdrawsTheOption) {
    Begin("acct-withdraw-clean");
    OpenWithdrawNumCheck();
    Fund(1);
    std::size_t from = log.lines().size();
    Withdraw();
    ExpectSuccessTip();
    EXPECT_EQ(LinesWith("GetMob Url", from), 0) << "the first of the day goes straight on";
    EXPECT_EQ(Today(), 1);

    // The second runs the device check; a clean device goes on to the single withdrawal of the
    // wallet's option, carrying the slider value.
    Fund(1);
    WithdrawDataMgr::Instance().OnCreatWithdraw(Option("4001"));
    from = log.lines().size();
    net().CheckCaptchaValue("0.42");
    const std::string sliderValue = net().realKey;
    EXPECT_TRUE(sliderValue.ends_with("_0.42")) << sliderValue;
    Settle();
    ExpectSuccessTip();
    EXPECT_EQ(LinesWith("GetMob Url", from), 1);
    EXPECT_EQ(LinesWith("接口：/account/withdraw/create 数据返回：wrj.code6000", from), 1);
    EXPECT_EQ(LinesWith("单笔提现：index 1，amount 0.3", from), 1);
    EXPECT_TRUE(net().realKey.empty());
    EXPECT_EQ(Today(), 2);
    EXPECT_EQ(LedgerCoins(), 0);
    ExpectBalanceIsTheLedger();
    EXPECT_EQ(server->Data().History(UserId(), 1, 20).total, 2);
}

TEST_F(WithdrawFlowTest, RiskyDeviceGetsTheTipThatQuits) {
    Begin("acct-withdraw-risky",
          [](sandbox::ServerOptions& options) { options.economy.deviceRiskTags = {3}; });
    OpenWithdrawNumCheck();
    Fund(1);
    data().m_UserGameContentThree.todayUserWithdrawFrequency = 1;
    WithdrawDataMgr::Instance().OnCreatWithdraw(Option("4001"));
    const std::size_t from = log.lines().size();

    Withdraw();
    EXPECT_EQ(LinesWith("GetMob Url", from), 1);
    EXPECT_EQ(LinesWith("/account/withdraw/create", from), 0);
    ASSERT_EQ(NetTips::Shown().size(), 1u);
    const NetTip& tip = NetTips::Shown()[0];
    EXPECT_EQ(tip.kind, NetTip::Kind::Common);
    EXPECT_EQ(tip.text, "提现异常，请稍后重试。");
    EXPECT_FALSE(tip.closeable);
    EXPECT_EQ(LedgerCoins(), 3000);
    EXPECT_EQ(Today(), 1);
    ASSERT_FALSE(tip.confirm.IsEmpty());
    EXPECT_FALSE(engine::Engine::Current().quitRequested());
    tip.confirm();
    EXPECT_TRUE(engine::Engine::Current().quitRequested());
}

struct LostCase {
    int lostAnswers;  // answers dropped after the server paid
    int attempts;     // withdrawals the player starts until one is answered
};

TEST_F(WithdrawFlowTest, LostAnswerRepeatedIsPaidOnce) {
    Begin("acct-withdraw-lost");
    // 1: the transport's own repetition brings the answer; 2: that one is lost too, and the
    // player's next attempt carries the same key.
    const LostCase cases[] = {{1, 1}, {2, 2}};
    for (const LostCase& c : cases) {
        SCOPED_TRACE(c.lostAnswers);
        Fund(2);
        const std::int64_t ledger = LedgerCoins();
        ASSERT_EQ(ledger, 6000);
        const int today = Today();
        sandbox::Fault lost;
        lost.dropConnection = true;
        lost.times = c.lostAnswers;
        server->Faults().Set(NetUrl::postWithdrawAllUrl, lost);

        WithdrawThroughRetries();
        EXPECT_EQ(LedgerCoins(), 0) << "paid by the first request";
        if (c.attempts > 1) {
            EXPECT_TRUE(NetTips::Shown().empty());
            EXPECT_EQ(Today(), today);
            EXPECT_FALSE(WithdrawDataMgr::Instance().PendingRequestId().empty());
            WithdrawThroughRetries();
        }
        ExpectSuccessTip();
        EXPECT_EQ(Today(), today + 1);
        EXPECT_TRUE(WithdrawDataMgr::Instance().PendingRequestId().empty());
        EXPECT_EQ(LedgerCoins(), 0);
        ExpectBalanceIsTheLedger();
        NetTips::Shown().clear();
    }
    EXPECT_EQ(server->Data().History(UserId(), 1, 20).total, 2);
}

TEST_F(WithdrawFlowTest, DoubleTapSendsOneKeyAndCountsOnce) {
    Begin("acct-withdraw-twice");
    Fund(1);
    // The second tap comes before the first answer: the same withdrawal, the same key.
    net().GetCaptchaValue();
    const std::string key = WithdrawDataMgr::Instance().PendingRequestId();
    ASSERT_FALSE(key.empty());
    net().GetCaptchaValue();
    Settle();
    EXPECT_EQ(LinesWith("requestId=" + key), 2);
    EXPECT_EQ(LinesWith("接口：/accountV2/ecpm/withdraw/all 数据返回：wrj.code6000"), 2);
    ExpectSuccessTip();
    EXPECT_EQ(Today(), 1);
    EXPECT_EQ(server->Data().History(UserId(), 1, 20).total, 1);
    ExpectBalanceIsTheLedger();
}

}  // namespace
