// The wallet's option rows: what a row shows for its option and the player's coins, its three
// states, the attempts the server reports, and what each tap does.
#include "tests/game/economy/wallet/WalletFixture.h"

namespace {

using State = PurseItem::State;

// Each tap ends in a tip, in the bind panel or in a withdrawal broadcast, so the fixture listens
// for the broadcast and keeps what it carried. No server is needed to see that a row asked.
struct PurseItemTest : wallet_test::WalletFixture {
    MyPursePanel* panel = nullptr;
    std::vector<WithdrawRecords> asked;

    PurseItemTest() {
        releases.push_back(EventManager::OnCreatWithdraw().Subscribe(
            engine::Delegate<void(const WithdrawRecords&)>::Keyed(
                this, [this](const WithdrawRecords& r) { asked.push_back(r); })));
    }
    // The wallet with one row for the option.
    PurseItem* Row(const WithdrawRecords& option, int coins) {
        // The coins and the option list go in before the panel opens, because the row is built
        // from them. With an empty list, `at(0)` would throw instead of returning a row.
        Account(0.0f, coins);
        Options({option});
        panel = Open();
        Frame();  // the row starts
        return panel->Items().at(0).Get();
    }
    // None and NotMoney look the same here: withdraw button and tips on, the other button off.
    // Only `ItemState()` tells those two apart; NotTimes swaps the buttons and hides the tips.
    static void ExpectState(PurseItem* item, State state) {
        EXPECT_EQ(item->ItemState(), state);
        EXPECT_EQ(Shown(item->m_WithdrawBtn->node()), state != State::NotTimes);
        EXPECT_EQ(Shown(item->m_TipsNumObj), state != State::NotTimes);
        EXPECT_EQ(Shown(item->m_HaveWithdrawalBtn->node()), state == State::NotTimes);
    }
};

// A row's price is its yuan times 10000, and its progress is coins over price, capped at one: 1500
// coins of 3000 give 50.00%, while 20000 of 10000 stay at 100.00%. The attempts text takes the day
// limit if there is one (3 and 9 show 3), else the life limit (0 and 2 show 2).
TEST_F(PurseItemTest, RowShowsItsOptionAndTheProgressTowardsIt) {
    const struct {
        float yuan;
        int dayLimit, lifeLimit, coins;
        const char* glod;
        const char* title;
        const char* times;  // "" where the row keeps the view's text
        const char* progress;
        float fill;
        State state;
    } cases[] = {
        {0.3f, 1, 0, 1500, "0.3元", "消耗3000红包券", "每天1次", "50.00%", 0.5f, State::NotMoney},
        {1.0f, 0, 2, 20000, "1元", "消耗10000红包券", "每天2次", "100.00%", 1.0f, State::None},
        {5.0f, 3, 9, 50000, "5元", "消耗50000红包券", "每天3次", "100.00%", 1.0f, State::None},
        // Exact coupons: 0.29f x 10000 is 2899.9999 in single precision.
        {0.29f, 1, 0, 1, "0.3元", "消耗2900红包券", "每天1次", "0.03%", 1.0f / 2900,
         State::NotMoney},
        // No limits at all: the progress decides the state.
        {0.3f, 0, 0, 3000, "0.3元", "消耗3000红包券", "", "100.00%", 1.0f, State::None},
        {0.5f, 0, 0, 100, "0.5元", "消耗5000红包券", "", "2.00%", 0.02f, State::NotMoney},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        PurseItem* item = Row(Option(c.yuan, c.dayLimit, c.lifeLimit), c.coins);
        // The text expected of a row without limits is read from the row template, so the case
        // holds whatever wording the view carries.
        const std::string built = ui->GetPanel<MyPursePanel>()
                                      ->Ctrl()
                                      ->PurseItemTemplate->node()
                                      ->FindDeep("ItemTipsNumText")
                                      ->GetComponent<engine::ui::Text>()
                                      ->text();
        EXPECT_EQ(item->m_GlodText->text(), c.glod);
        EXPECT_EQ(item->m_ItemTitle->text(), c.title);
        EXPECT_EQ(item->m_TipsNumText->text(), *c.times ? std::string(c.times) : built);
        EXPECT_EQ(item->m_ProgressNumText->text(), c.progress);
        EXPECT_NEAR(item->m_ProgressRect->fillAmount(), c.fill, 1e-5f);
        ExpectState(item, c.state);
        // Each case opens the wallet anew, so its row comes from its own option and coins and not
        // from the case before.
        panel->Close();
        Frame();
    }
}

TEST_F(PurseItemTest, ReportedAttemptsReachOnlyTheirRow) {
    // The option has sequence 2 and costs 3000. With 5000 coins the progress is full, so only the
    // reported attempts can change the state below.
    PurseItem* item = Row(Option(0.3f, 1, 0, 2), 5000);
    ExpectState(item, State::None);
    // A report for sequence 1 belongs to another row: neither the state nor the text may move.
    EventManager::OnPurseItemRefreshTimes().BroadCastEvent(1, 0);
    ExpectState(item, State::None);
    EXPECT_EQ(item->m_TipsNumText->text(), "每天1次");
    EventManager::OnPurseItemRefreshTimes().BroadCastEvent(2, 0);
    ExpectState(item, State::NotTimes);
    EXPECT_EQ(item->m_TipsNumText->text(), "每天0次");
    // Attempts coming back must lift NotTimes again, and as the coins still cover the price the
    // row returns to None.
    EventManager::OnPurseItemRefreshTimes().BroadCastEvent(2, 3);
    ExpectState(item, State::None);
    EXPECT_EQ(item->m_TipsNumText->text(), "每天3次");
}

TEST_F(PurseItemTest, EachTapSaysWhyOrAsksForTheWithdrawal) {
    // All cases share this one row, whose 5000 coins cover its price of 3000. The too-few-coins
    // case only forces the state, so its tip shows that the tap goes by the state and does not
    // count the coins again. Every case after the first sets the state itself, which clears the
    // NotTimes left by the first.
    PurseItem* item = Row(Option(0.3f, 1, 0, 1), 5000);
    const struct {
        const char* what;
        std::function<void()> arrange;
        bool bound;
        std::vector<std::string> tips;
        bool asked;
    } cases[] = {
        {"no attempts left",
         [&] { EventManager::OnPurseItemRefreshTimes().BroadCastEvent(1, 0); },
         true,
         {"当日次数不够"},
         false},
        {"too few coins",
         [&] { item->ItemState(State::NotMoney); },
         true,
         {"余额不足,无法提现!"},
         false},
        {"no WeChat identity", [&] { item->ItemState(State::None); }, false, {}, false},
        {"withdrawable", [&] { item->ItemState(State::None); }, true, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WeChatBound(c.bound);
        c.arrange();
        // Cleared after the arranging and before the tap, so that what is counted below comes from
        // the tap alone.
        NetTips::Shown().clear();
        asked.clear();
        GameLog::Current().captured.clear();
        // In NotTimes the withdraw button is hidden, so the tap goes to the button shown in its
        // place.
        Tap(item->ItemState() == State::NotTimes ? item->m_HaveWithdrawalBtn : item->m_WithdrawBtn);
        if (item->ItemState() == State::NotTimes) {
            // The button in its place says so; the hidden withdraw button answers as well.
            EXPECT_EQ(Tips(), std::vector<std::string>{"已经领取过了。"});
            // The first tip is dropped so that the comparison below sees only the withdraw
            // handler's answer. The handler is called directly, since its button is hidden in this
            // state.
            NetTips::Shown().clear();
            PointerEventData tap;
            item->OnWithdrawBtnClick(tap);
        }
        EXPECT_EQ(Tips(), c.tips);
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
        // `front()` needs an entry, so the code is read only where a request is expected.
        if (c.asked) {
            EXPECT_EQ(asked.front().withdrawCode, "code1");
        }
        // The bind panel must appear in the unbound case and in no other. It is closed afterwards,
        // or the next case would find it still open.
        EXPECT_EQ(PanelShown<BindWechatPanel>(), !c.bound);
        ClosePanel<BindWechatPanel>();
    }
}

}  // namespace
