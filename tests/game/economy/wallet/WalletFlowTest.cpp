// The wallet against the sandbox: a funded player withdraws everything from the wallet's button,
// sees the figures drop to zero at once, the success tip, and then the figures of the ledger.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "game/economy/wallet/MyPursePanel.h"
#include "game/economy/wallet/Wallet.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Money.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/net/withdraw/WithdrawFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

class WalletFlowTest : public WithdrawFlowFixture {
protected:
    void SetUp() override {
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
    }
    MyPursePanel* OpenWallet() {
        OpenMyPursePanel();
        Settle();
        MyPursePanel* panel = UIManager::Instance()->GetPanel<MyPursePanel>();
        EXPECT_TRUE(panel && panel->shown());
        return panel;
    }
    void Tap(engine::ui::Button* button) {
        test_support::TapWidget(button->node(), engine::Time::Current().time);
    }
    bool TipShown(const std::string& text) const {
        for (const NetTip& tip : NetTips::Shown()) {
            if (tip.text == text) {
                return true;
            }
        }
        return false;
    }
    static std::string Figure(double yuan, const char* format) { return Format(format, yuan); }
};

TEST_F(WalletFlowTest, WithdrawingEverythingShowsZeroAtOnceThenTheLedger) {
    Begin("acct-wallet-flow");
    Fund(2);  // 0.6 yuan: its withdrawable share 0.49 is above the 0.3 floor
    MyPursePanel* panel = OpenWallet();
    ASSERT_NE(panel, nullptr);
    MyPursePanelCtrl* ctrl = panel->Ctrl();
    const float multiplier = StoreBackend::Prefs().GetFloat("ActualMultiplier", 0.0f);
    EXPECT_EQ(ctrl->MoneyText->text(),
              Figure(money::Yuan(money::ShareHundredths(LocalBalance())), "{0:N2}元"));

    Tap(ctrl->WithdrawalAllBtn1);
    EXPECT_EQ(ctrl->GlodText->text(), "0.00元");
    EXPECT_EQ(ctrl->MoneyText->text(), "0.00元");
    Settle();
    EXPECT_TRUE(TipShown("恭喜您,提现成功!"));
    EXPECT_EQ(LedgerCoins(), 0);
    ExpectBalanceIsTheLedger();
    // The refreshed account brings the real figures back.
    EXPECT_EQ(ctrl->GlodText->text(), FormatNumber(LocalBalance() * multiplier, "0.00") + "元");
    EXPECT_EQ(ctrl->MoneyText->text(), "0.00元");
}

TEST_F(WalletFlowTest, ARefusedWithdrawalShowsZeroUntilTheNextAccountRefresh) {
    Begin("acct-wallet-refused",
          [](sandbox::ServerOptions& options) { options.economy.withdrawDailyCount = 1; });
    Fund(2);
    Withdraw();  // the day's one withdrawal
    Fund(2);
    MyPursePanel* panel = OpenWallet();
    ASSERT_NE(panel, nullptr);
    MyPursePanelCtrl* ctrl = panel->Ctrl();
    const std::string gold = ctrl->GlodText->text();
    const std::string money = ctrl->MoneyText->text();
    ASSERT_NE(money, "0.00元");
    NetTips::Shown().clear();
    Tap(ctrl->WithdrawalAllBtn1);
    Settle();
    EXPECT_TRUE(TipShown("今天的提现机会用完啦，请明天再来！"));
    EXPECT_EQ(ctrl->MoneyText->text(), "0.00元");
    // At the second gear the whole balance stays withdrawable: the refusal spent nothing.
    EXPECT_EQ(StoreBackend::Prefs().GetInt("CurrentRatio", 0), 2);
    EXPECT_FALSE(data().m_UserGameContentTwo.IsFirstWithDraw);
    net().GetUserAccountInfo();
    Settle();
    ExpectBalanceIsTheLedger();
    EXPECT_EQ(ctrl->GlodText->text(), gold);
    EXPECT_EQ(ctrl->MoneyText->text(), money);
}

TEST_F(WalletFlowTest, APaidWithdrawalAtTheSecondGearSpendsItsFirstWithdrawal) {
    Begin("acct-wallet-second-gear");
    Fund(2);
    Withdraw();  // at the first gear; the server moves the player up one
    Fund(2);
    MyPursePanel* panel = OpenWallet();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(StoreBackend::Prefs().GetInt("CurrentRatio", 0), 2);
    EXPECT_EQ(panel->Ctrl()->MoneyText->text(),
              Figure(money::Yuan(money::CutHundredths(LocalBalance())), "{0:N2}元"));
    Tap(panel->Ctrl()->WithdrawalAllBtn1);
    Settle();
    EXPECT_TRUE(TipShown("恭喜您,提现成功!"));
    EXPECT_TRUE(data().m_UserGameContentTwo.IsFirstWithDraw);
    ExpectBalanceIsTheLedger();
}

}  // namespace
