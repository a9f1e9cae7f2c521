// A sign-in paid for real: a logged-in player, the scripted ad network on the virtual clock and
// the sandbox's ledger. The video of kind `Daily` pays once, its red packet shows the credit,
// the calendar records the day, and the local balance is the ledger after the refresh.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "game/economy/daily/Daily.h"
#include "game/economy/daily/DailyPanel.h"
#include "game/economy/props/RewardPanelHooks.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/economy/redpacket/PaidPacketFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

using Ads = GlobalEnum::AdsType;
using Outcome = platform::ScriptedAd::Outcome;
using Type = GlobalEnum::DailyItemType;

class DailyFlowTest : public PaidPacketTest {
protected:
    void SetUp() override { StartPaidPackets("acct-daily-sign-in"); }

    DailyPanel* OpenCalendar() {
        OpenDailyPanel("auto");
        host.RunFrames(3);
        return ui->GetPanel<DailyPanel>();
    }
};

TEST_F(DailyFlowTest, ASignInIsPaidOnceByItsVideoAndRecordsTheDay) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.m_UserGameContentTwo.checkinDays = 2;
    player.m_UserGameContentThree.todayCheckIn = 0;
    DailyPanel* panel = OpenCalendar();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->shown());
    const std::int64_t before = LedgerCoins();
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(panel->Ctrl()->CheckBtn);
    Tap(panel->Ctrl()->CheckBtn);  // tapped again while the video plays
    Settle();
    const std::int64_t paid = LedgerCoins() - before;
    EXPECT_GT(paid, 0);
    EXPECT_FALSE(panel->claimPending());
    EXPECT_EQ(player.m_UserGameContentTwo.checkinDays, 3);
    EXPECT_TRUE(player.isTodayCheck());
    EXPECT_EQ(panel->Ctrl()->Items[2]->ItemType(), Type::CheckedIn);
    ASSERT_TRUE(PacketShown()) << "the credit comes in the check-in's red packet";
    EXPECT_EQ(Packet()->param()->_mType, Ads::Daily);
    ExpectBalanceIsTheLedger();

    // The used button asks for nothing more: the ledger stays.
    Packet()->Close();
    host.RunFrames(1);
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(panel->Ctrl()->CheckBtn);
    Settle();
    EXPECT_EQ(LedgerCoins(), before + paid);
    EXPECT_EQ(player.m_UserGameContentTwo.checkinDays, 3);
    panel->Close();
    host.RunFrames(1);
    ExpectBalanceIsTheLedger();
}

TEST_F(DailyFlowTest, AVideoClosedEarlyPaysNothingAndTheNextOpeningMayAskAgain) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.m_UserGameContentTwo.checkinDays = 1;
    player.m_UserGameContentThree.todayCheckIn = 0;
    DailyPanel* panel = OpenCalendar();
    const std::int64_t before = LedgerCoins();
    network->Queue({Outcome::CloseEarly, "", 2});
    Tap(panel->Ctrl()->CheckBtn);
    Settle();
    EXPECT_EQ(LedgerCoins(), before);
    EXPECT_EQ(player.m_UserGameContentTwo.checkinDays, 1);
    EXPECT_FALSE(player.isTodayCheck());
    panel->Close();
    host.RunFrames(1);

    panel = OpenCalendar();
    EXPECT_EQ(panel->Ctrl()->Items[1]->ItemType(), Type::CanSignIn);
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(panel->Ctrl()->CheckBtn);
    Settle();
    EXPECT_GT(LedgerCoins(), before);
    EXPECT_EQ(player.m_UserGameContentTwo.checkinDays, 2);
    ExpectBalanceIsTheLedger();
}

}  // namespace
