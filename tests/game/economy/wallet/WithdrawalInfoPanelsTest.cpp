// The two small withdrawal panels: the demonstration's WeChat card and the notice.
#include "game/economy/wallet/WeiXinWithdrawalPanel.h"
#include "game/economy/wallet/WithdrawalNoticePanel.h"
#include "tests/game/economy/wallet/WalletFixture.h"

namespace {

using WithdrawalInfoPanelsTest = wallet_test::WalletFixture;

// The card shows one of two rewards by the `fristShowAdFree` value: Reward10 at 1, Reward88 at 0.
// Closing it has the same effects in both rounds.
TEST_F(WithdrawalInfoPanelsTest, WeChatCardShowsTheNovicePacketAndItsCloseMarksItDone) {
    std::vector<std::string> refreshed;
    releases.push_back(EventManager::OnUserAccountInfoRefreshZYB().Subscribe(
        engine::Delegate<void(const std::string&)>::Keyed(
            this, [&](const std::string& s) { refreshed.push_back(s); })));
    for (const bool credited : {false, true}) {
        SCOPED_TRACE(credited ? "credited" : "not yet");
        PlayerDataMgr::Instance().m_UserGameContentTwo.fristShowAdFree = credited ? 1 : 0;
        // Both records start empty in each round, so the checks below demand exactly one refresh
        // and one closed end position per close.
        refreshed.clear();
        endsClosed = 0;
        auto* panel = ui->OpenPanel<WeiXinWithdrawalPanel>();
        Frame();
        Frame();
        ASSERT_NE(panel->Ctrl(), nullptr);
        EXPECT_EQ(Shown(panel->Ctrl()->Reward10), credited);
        EXPECT_EQ(Shown(panel->Ctrl()->Reward88), !credited);
        Tap(panel->Ctrl()->BtnClose);
        EXPECT_FALSE(panel->shown());
        // In the first round the value started at 0, so it is the close that sets the mark; in the
        // second it has to survive the close.
        EXPECT_TRUE(PlayerDataMgr::Instance().hasFristShowAdFree());
        EXPECT_EQ(refreshed, std::vector<std::string>{"0.00"});
        EXPECT_EQ(endsClosed, 1);
        Frame();
    }
}

// Opening the notice twice shows that the close button still works after a reopening.
TEST_F(WithdrawalInfoPanelsTest, NoticeClosesByItsButton) {
    auto* panel = ui->OpenPanel<WithdrawalNoticePanel>();
    Frame();
    Frame();
    ASSERT_TRUE(panel->shown());
    Tap(panel->Ctrl()->CloseBtn);
    EXPECT_FALSE(panel->shown());
    // Open again, the button still answers once.
    ui->OpenPanel<WithdrawalNoticePanel>();
    // One frame is enough this time, as the first opening has already brought the view in.
    Frame();
    ASSERT_TRUE(panel->shown());
    Tap(panel->Ctrl()->CloseBtn);
    EXPECT_FALSE(panel->shown());
}

}  // namespace
