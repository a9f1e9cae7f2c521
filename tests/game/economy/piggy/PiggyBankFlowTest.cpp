// The piggy bank against the sandbox: coins frozen on one day are taken from the panel the next
// day, credited once however often the button is tapped, and the balance ends as the ledger's.
#include <gtest/gtest.h>

#include <chrono>

#include "apps/sandbox/Clock.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "game/economy/piggy/PiggyBank.h"
#include "game/economy/piggy/PiggyBankPanel.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/net/withdraw/WithdrawFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

using namespace std::chrono_literals;

class PiggyBankFlowTest : public WithdrawFlowFixture {
protected:
    sandbox::ManualClock clock{std::chrono::system_clock::now()};

    void SetUp() override {
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
    }
    void BeginOnManualClock(const std::string& account) {
        Begin(account,
              [this](sandbox::ServerOptions& options) { options.clock = clock.AsClock(); });
    }
    // A video reward on the server today, part of which is frozen for tomorrow.
    void EarnOnServer(const std::string& impression) {
        server->Data().ConfirmEcpm(UserId(), impression, 500, "slot-1", "PassLevel");
    }
    PiggyBankPanel* OpenPanel() {
        OpenPiggyBankPanel("manual");
        Settle();
        PiggyBankPanel* panel = UIManager::Instance()->GetPanel<PiggyBankPanel>();
        EXPECT_TRUE(panel && panel->shown());
        return panel;
    }
    void Tap(engine::ui::Button* button) {
        test_support::TapWidget(button->node(), engine::Time::Current().time);
    }
    float Yesterday() { return data().m_UserAccountInfoData.userYestodayPiggyNum(); }
};

TEST_F(PiggyBankFlowTest, YesterdaysCoinsAreCreditedOnceAndTheBalanceIsTheLedger) {
    BeginOnManualClock("acct-piggy-take");
    EarnOnServer("imp-piggy-1");
    net().GetUserAccountInfo();
    Settle();
    ASSERT_EQ(Yesterday(), 0.0f);
    const float frozen = data().m_UserAccountInfoData.userTodayPiggyNum();
    ASSERT_GT(frozen, 0.0f);

    clock.Advance(24h);
    net().GetUserAccountInfo();
    Settle();
    ASSERT_EQ(Yesterday(), frozen);
    const std::int64_t ledgerBefore = LedgerCoins();

    PiggyBankPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    PiggyBankPanelCtrl* ctrl = panel->Ctrl();
    EXPECT_EQ(ctrl->PiggyBankNum->text(), PiggyBankPanel::AmountText(frozen));
    ASSERT_TRUE(ctrl->GetBtn->node()->activeInHierarchy());

    Tap(ctrl->GetBtn);
    Tap(ctrl->GetBtn);
    Settle();
    Tap(ctrl->GetBtn);  // after the refresh there is nothing left to take
    Settle();
    EXPECT_EQ(LinesWith("/account/yesterdayCoin/take"), 1);
    EXPECT_EQ(LedgerCoins(), ledgerBefore + static_cast<std::int64_t>(frozen));
    EXPECT_EQ(data().m_UserGameContentTwo.userPiggyBankTimes, 1);
    ExpectBalanceIsTheLedger();
    EXPECT_EQ(Yesterday(), 0.0f);
    EXPECT_EQ(ctrl->PiggyBankNum->text(), "0");
    EXPECT_FALSE(ctrl->GetBtn->node()->activeInHierarchy());
    EXPECT_TRUE(ctrl->TomorrowGet->activeInHierarchy());
}

}  // namespace
