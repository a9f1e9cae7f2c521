// Dividends paid for real: a logged-in player, the in-process sandbox and its ledger. A row's
// claim is paid once however often it is tapped or the request repeated, the local balance is
// the ledger after the refresh, and a payment the server refuses leaves the row claimed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "apps/sandbox/Economy.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "game/economy/dividends/DailyDividends.h"
#include "game/economy/dividends/DailyDividendsPanel.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/net/NetTips.h"
#include "game/net/protocol/NetUrl.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/economy/ads/RewardedVideoFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

using State = GlobalEnum::TaskDividendsItemState;

class DailyDividendsFlowTest : public RewardedVideoTest {
protected:
    // The codec is static because the asset store is handed its address, so it has to outlive the
    // single test. A fatal assertion inside StartWith returns only from StartWith, hence the
    // HasFatalFailure check: without it the setup would go on with no logged-in player.
    void SetUp() override {
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
        StartWith("acct-daily-dividends");
        if (HasFatalFailure()) {
            return;
        }
        TaskPanelDataMgr::Instance().OnInitData();
        ASSERT_EQ(TaskPanelDataMgr::Instance().dailyDividendsConfig().size(), 8u);
        ui = UIManager::Instance();
    }

    // Returns the panel after three frames, because the rows exist only once the view template has
    // arrived.
    DailyDividendsPanel* OpenDividends() {
        OpenDailyDividendsPanel(GlobalEnum::AdsType::Task, "每日分红");
        host.RunFrames(3);
        return ui->GetPanel<DailyDividendsPanel>();
    }
    DailyDividenItem* Row(DailyDividendsPanel* panel, int index) const {
        return panel->Ctrl()->Items.at(static_cast<std::size_t>(index));
    }
    void TapGet(DailyDividenItem* row) {
        test_support::TapWidget(row->m_GetBtn, engine::Time::Current().time);
        host.RunFrames(1);
    }
    // An entry of 1 in the task state means claimed. The at() call throws for an index outside the
    // rows, so a wrong index fails the test instead of reading stray memory.
    static bool ClaimedToday(int index) {
        return TaskPanelDataMgr::Instance().DailyDividendsTaskState().at(
                   static_cast<std::size_t>(index)) == 1;
    }
    // Counts exact matches over the tips still in the list, so a caller that wants the tips of one
    // step has to clear the list first.
    static int TipsSaying(const std::string& text) {
        int found = 0;
        for (const auto& tip : NetTips::Shown()) {
            found += tip.text == text ? 1 : 0;
        }
        return found;
    }
    static bool ShowsOnlyReceived(const DailyDividenItem* row) {
        return row->m_ReceivedBtn->activeInHierarchy() && !row->m_GetBtn->activeInHierarchy() &&
               !row->m_GoToBtn->activeInHierarchy();
    }

    UIManager* ui = nullptr;
};

TEST_F(DailyDividendsFlowTest, ARowIsPaidItsAmountOnceHoweverOftenItIsTappedOrAsked) {
    // Level 2 is just the level row 0 asks for, so the row opens with its get button.
    PlayerDataMgr::Instance().CurLevel() = 2;
    DailyDividendsPanel* panel = OpenDividends();
    ASSERT_NE(panel, nullptr);
    DailyDividenItem* row = Row(panel, 0);
    ASSERT_EQ(row->GetState(), State::Get);
    // Both starting figures are kept because the checks are on differences: the ledger counts
    // coins and the local balance yuan, so the paid coins are converted before they are compared
    // with 0.10.
    const std::int64_t before = LedgerCoins();
    const float balanceBefore = LocalBalance();
    TapGet(row);
    TapGet(row);  // tapped again before the answer
    Settle();
    const std::int64_t paid = LedgerCoins() - before;
    EXPECT_FLOAT_EQ(sandbox::CoinsToYuan(paid), 0.10f) << "row 0 pays its 10 hundredths";
    EXPECT_FLOAT_EQ(LocalBalance(), balanceBefore + 0.10f);
    EXPECT_TRUE(ClaimedToday(0));
    EXPECT_TRUE(ShowsOnlyReceived(row));
    EXPECT_EQ(TipsSaying("奖励分发失败"), 0);
    ExpectBalanceIsTheLedger();

    // The same request again (a repeated answer's request) is refused and credits nothing.
    net().SetNewSceneReward("real_withdrawal", "2");
    Settle();
    EXPECT_EQ(LedgerCoins(), before + paid);
    EXPECT_EQ(TipsSaying("奖励分发失败"), 1);
    ExpectBalanceIsTheLedger();

    // Reopened the same day, the row still asks for nothing.
    panel->Close();
    host.RunFrames(1);
    panel = OpenDividends();
    EXPECT_TRUE(ShowsOnlyReceived(Row(panel, 0)));
    TapGet(Row(panel, 0));
    Settle();
    EXPECT_EQ(LedgerCoins(), before + paid);
}

TEST_F(DailyDividendsFlowTest, AFailedPaymentSaysSoAndLeavesTheRowClaimed) {
    // Level 4 reaches both rows as the cases set them, 3 for row 0 and 4 for row 1, so each shows
    // its get button and the tap does send a request.
    PlayerDataMgr::Instance().CurLevel() = 4;
    const struct {
        const char* what;
        int index;
        int qualify;  // the level the row asks the server to pay for
        bool fault;
    } cases[] = {
        {"a qualify the server does not pay", 0, 3, false},
        {"the server refuses", 1, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the panel opens, since the rows take their level from this config when
        // they are built.
        TaskPanelDataMgr::Instance()
            .m_dailyDividendsConfig[static_cast<std::size_t>(c.index)]
            .completeNum = c.qualify;
        if (c.fault) {
            sandbox::Fault refusal;
            refusal.code = 5000;
            refusal.msg = "busy";
            refusal.times = 1;
            server->Faults().Set(NetUrl::getSceneRewardV2, refusal);
        }
        DailyDividendsPanel* panel = OpenDividends();
        ASSERT_NE(panel, nullptr);
        const std::int64_t before = LedgerCoins();
        // The tip list is shared by both cases. Without the clear, the second case would also
        // count the first one's tip and find 2.
        NetTips::Shown().clear();
        TapGet(Row(panel, c.index));
        Settle();
        EXPECT_EQ(LedgerCoins(), before);
        EXPECT_EQ(TipsSaying("奖励分发失败"), 1);
        // The row is marked at the tap and not at the answer, so a refusal does not give the get
        // button back.
        EXPECT_TRUE(ClaimedToday(c.index));
        EXPECT_TRUE(ShowsOnlyReceived(Row(panel, c.index)));
        ExpectBalanceIsTheLedger();
        panel->Close();
        host.RunFrames(1);
    }
}

}  // namespace
