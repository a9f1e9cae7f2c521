// Task and achievement claims paid for real: a logged-in player, the scripted ad network on the
// virtual clock and the sandbox's ledger. Each claim's video pays once, its red packet shows the
// credit, the row is marked, and the local balance is the ledger after the refresh. A new day
// on the virtual clock makes yesterday's tasks claimable again and keeps the achievements.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "game/economy/props/RewardPanelHooks.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/economy/taskpanel/TaskPanel.h"
#include "game/economy/taskpanel/Tasks.h"
#include "game/framework/json/Record.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/economy/redpacket/PaidPacketFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

using Ads = GlobalEnum::AdsType;
using Outcome = platform::ScriptedAd::Outcome;
using State = GlobalEnum::TaskItemState;

class TaskFlowTest : public PaidPacketTest {
protected:
    void SetUp() override {
        StartPaidPackets("acct-task-claims");
        TaskPanelDataMgr::Instance().OnInitData();
    }

    TaskPanel* OpenTasks() {
        OpenTaskPanel();
        host.RunFrames(3);
        return ui->GetPanel<TaskPanel>();
    }
    void ClosePacket() {
        Packet()->Close();
        host.RunFrames(1);
    }
    // One claim: the row's claim button tapped twice while its video plays, then settled.
    std::int64_t Claim(TaskRow* row, Ads kind) {
        const std::int64_t before = LedgerCoins();
        network->Queue({Outcome::Complete, "2000", 3});
        TapNode(row->m_GetBtn);
        TapNode(row->m_GetBtn);
        Settle();
        EXPECT_TRUE(PacketShown()) << "the credit comes in the claim's red packet";
        if (PacketShown()) {
            EXPECT_EQ(Packet()->param()->_mType, kind);
        }
        return LedgerCoins() - before;
    }
};

TEST_F(TaskFlowTest, ADailyTaskAndAnAchievementArePaidOnceByTheirVideos) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.m_UserGameContentTwo.checkinDays = 1;
    const int taskClaims = player.m_UserGameContentTwo.totalTaskGetNum;
    TaskPanel* panel = OpenTasks();
    ASSERT_NE(panel, nullptr);
    DailyTaskItem* login = panel->Ctrl()->DailyTaskItemList[0];
    ASSERT_EQ(login->State(), State::Get);
    EXPECT_GT(Claim(login, Ads::Task), 0);
    EXPECT_EQ(login->State(), State::Received);
    EXPECT_FALSE(panel->claimPending());
    EXPECT_EQ(player.m_UserGameContentTwo.totalTaskGetNum, taskClaims + 1);
    ExpectBalanceIsTheLedger();
    ClosePacket();

    panel->ShowAchievementPanel();
    host.RunFrames(1);
    AchievementItem* signIns = panel->Ctrl()->AchievementItemList[0];
    ASSERT_EQ(signIns->State(), State::Get);
    const int goal = signIns->m_CurCompleteNeedNum;
    EXPECT_GT(Claim(signIns, Ads::Achieve), 0);
    EXPECT_EQ(TaskPanelDataMgr::Instance().AchieveState()[0], 1);
    EXPECT_GT(signIns->m_CurCompleteNeedNum, goal);
    EXPECT_EQ(signIns->State(), State::GoTo);
    ExpectBalanceIsTheLedger();
    ClosePacket();

    // The claimed rows ask for nothing more: the ledger stays.
    const std::int64_t ledger = LedgerCoins();
    network->Queue({Outcome::Complete, "2000", 3});
    TapNode(login->m_GetBtn);
    TapNode(signIns->m_GetBtn);
    Settle();
    EXPECT_EQ(LedgerCoins(), ledger);
    EXPECT_EQ(TaskPanelDataMgr::Instance().AchieveState()[0], 1);
    ExpectBalanceIsTheLedger();
}

TEST_F(TaskFlowTest, AVideoClosedEarlyPaysNothingAndTheRowStaysClaimable) {
    TaskPanel* panel = OpenTasks();
    DailyTaskItem* login = panel->Ctrl()->DailyTaskItemList[0];
    const std::int64_t before = LedgerCoins();
    network->Queue({Outcome::CloseEarly, "", 2});
    TapNode(login->m_GetBtn);
    Settle();
    EXPECT_EQ(LedgerCoins(), before);
    EXPECT_EQ(login->State(), State::Get);
    panel->Close();
    host.RunFrames(1);
    panel = OpenTasks();
    EXPECT_GT(Claim(panel->Ctrl()->DailyTaskItemList[0], Ads::Task), 0);
    ExpectBalanceIsTheLedger();
}

TEST_F(TaskFlowTest, ANewDayMakesTasksClaimableAgainAndKeepsTheAchievements) {
    Tools::SetServerClock(DateTime(2026, 3, 1, 23, 0, 0), engine::Time::Current().time);
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.m_UserGameContentThree.userLastLoginDay = Tools::getDateName(Tools::GetServerDate());
    player.m_UserGameContentTwo.checkinDays = 2;
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    tasks.RestoreStates();
    tasks.OnChangeDailyTaskState(0);
    tasks.OnChangeAchieveState(0);
    const int days = player.m_UserGameContentTwo.checkinDays;

    // Past midnight on the virtual clock the next login reloads the records.
    host.Advance(2.0 * 3600.0);
    player.OnInitContentTwo(RecordToText(player.m_UserGameContentTwo));
    player.OnInitContentThree(RecordToText(player.m_UserGameContentThree));
    tasks.OnInitData();
    EXPECT_EQ(tasks.DailyTaskState()[0], 0);
    EXPECT_EQ(tasks.AchieveState()[0], 1);
    EXPECT_EQ(player.m_UserGameContentTwo.checkinDays, days);
    EXPECT_FALSE(player.isTodayCheck());

    TaskPanel* panel = OpenTasks();
    EXPECT_EQ(panel->Ctrl()->DailyTaskItemList[0]->State(), State::Get);
    EXPECT_EQ(panel->Ctrl()->AchievementItemList[0]->m_CurCompleteIndex, 1);
    EXPECT_GT(Claim(panel->Ctrl()->DailyTaskItemList[0], Ads::Task), 0);
    ExpectBalanceIsTheLedger();
}

}  // namespace
