// Red packets from the trigger to the amount on screen, paid for real: a logged-in player, the
// sandbox's ledger, the scripted ad network on the virtual clock. The amount shown follows from
// what the server credited, and the local balance equals the ledger after each refresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/sandbox/Economy.h"
#include "apps/sandbox/Server.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "game/economy/CZelmor.h"
#include "game/economy/ZelmorRewardHooks.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/economy/props/RewardPanelHooks.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/framework/events/EventManager.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UI.h"
#include "platform/adnet/ImpressionService.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/economy/ads/RewardedVideoFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

using Ads = GlobalEnum::AdsType;
using Outcome = platform::ScriptedAd::Outcome;

// Runs each packet through the attached hooks with buttons tapped on the live panel, then compares
// the change in the ledger with the events broadcast and the text shown. SetUp has to log in and
// attach the hooks before a packet opens, and most tests take the novice packet first, because
// until then every packet presents itself as that one. Where a video is watched, its outcome is
// queued before the tap that asks for it, and Settle follows before the ledger is read again.
// Player data is a singleton shared with the game, so tests set the counters they depend on
// themselves.
class RedPacketFlowTest : public RewardedVideoTest {
protected:
    void SetUp() override {
        // Handed over by address, so it has static storage and stays valid for the tests that run
        // after this one.
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
        StartWith("acct-red-packets");
        // A fatal assertion inside StartWith leaves only StartWith; without this check the hooks
        // would be attached for a player who never logged in.
        if (HasFatalFailure()) {
            return;
        }
        StoreBackend::Prefs().SetString("IsShowAB", "C");
        AttachRewardPanelHooks();
        AttachRedPacketHooks();
        ui = UIManager::Instance();
    }

    // Looked up again on each call, so a packet opened by a server answer is found as well. It can
    // be null before the first open, which PacketShown checks and AmountText does not.
    RedPacketPanel* Panel() const { return ui->GetPanel<RedPacketPanel>(); }
    bool PacketShown() const { return Panel() && Panel()->shown(); }
    void Tap(engine::ui::Button* button) {
        test_support::TapWidget(button->node(), engine::Time::Current().time);
        // One frame after the tap, so the assertions that follow see what the tap did.
        host.RunFrames(1);
    }
    // Opens as a trigger of the game does, then lets the view arrive.
    void OpenAsTrigger(Ads kind, const std::string& title) {
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(OpenRedPacket(kind, title));
        host.RunFrames(3);
        ASSERT_TRUE(PacketShown());
    }
    std::string AmountText() const { return Panel()->Ctrl()->RedNumText->text(); }
    bool TipShown(const std::string& text) const {
        // Compares the whole text and looks at every tip still listed, so a test that expects the
        // same tip in several steps has to clear the list in between.
        for (const NetTip& tip : NetTips::Shown()) {
            if (tip.text == text) {
                return true;
            }
        }
        return false;
    }
    // A clip of the game's audio folder was started on the device.
    bool Played(const std::string& clip) {
        for (const std::string& line : host.recordingAudio().log) {
            // The line must begin with "play ", and the dot after the clip name keeps "RedEffect"
            // from matching a longer name such as "RedEffect2". The log is not cleared here, so a
            // clip started earlier in the test counts too.
            if (line.rfind("play ", 0) == 0 &&
                line.find("/audio/" + clip + ".") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The free novice packet taken, as every later packet expects.
    void TakeTheNovicePacket() {
        GameScreenNewPlayerPacket();
        Tap(Panel()->Ctrl()->GetBtn);
        // The answer to the first tap has to be in before the packet is accepted; the flag checked
        // at the end comes with that answer.
        Settle();
        Tap(Panel()->Ctrl()->AcceptBtn);
        host.RunFrames(2);
        ASSERT_TRUE(PlayerDataMgr::Instance().hasFristShowAdFree());
    }
    // What the game screen's first automatic colouring calls.
    void GameScreenNewPlayerPacket() {
        ASSERT_TRUE(OpenNoviceRedPacket());
        host.RunFrames(3);
    }
    // The shown amount of a credit of `coins` (the ledger's unit) through the withdrawable
    // share.
    static std::string ShareText(std::int64_t coins) {
        // Goes through the panel's own functions, so the cut is the same as on screen: a credit of
        // 0.5 yuan times 0.8333 is 0.41665, cut to 41 hundredths and shown as 0.41.
        return RedPacketPanel::AmountText(RedPacketPanel::WithdrawableHundredths(
            static_cast<float>(sandbox::CoinsToYuan(coins))));
    }

    UIManager* ui = nullptr;
};

TEST_F(RedPacketFlowTest, TheNovicePacketIsPaidByItsSceneRewardOnce) {
    int otherPanels = 0;
    // The lambda writes to a local variable, so the subscription has to be released before the
    // test returns.
    auto release = EventManager::OnOpenOtherPanel().Subscribe(
        engine::Action::Keyed(this, [&otherPanels] { ++otherPanels; }));
    const std::int64_t before = LedgerCoins();
    GameScreenNewPlayerPacket();
    RedPacketPanelCtrl* ctrl = Panel()->Ctrl();
    EXPECT_EQ(ctrl->TitleText->text(), "新人红包");
    EXPECT_TRUE(ctrl->objNovice->activeSelf()) << "the hand on the first packet ever";
    EXPECT_FALSE(ctrl->imgVideoIcon->activeSelf());
    EXPECT_TRUE(Played("RedEffect"));

    Tap(ctrl->GetBtn);
    EXPECT_TRUE(Played("ReceivedRedEnvelope"));
    Tap(ctrl->GetBtn);  // a second tap while the answer is on its way asks nothing more
    Settle();
    // Taken across both taps: a second request that paid as well would make this 1.0 yuan instead
    // of 0.5.
    const std::int64_t paid = LedgerCoins() - before;
    EXPECT_FLOAT_EQ(sandbox::CoinsToYuan(paid), 0.5f);
    EXPECT_FALSE(network->playing()) << "the novice packet needs no video";
    EXPECT_TRUE(ctrl->Get_obj->activeInHierarchy());
    EXPECT_EQ(AmountText(), ShareText(paid));
    EXPECT_TRUE(PlayerDataMgr::Instance().hasFristShowAdFree());
    EXPECT_FALSE(TipShown("奖励分发失败"));
    ExpectBalanceIsTheLedger();

    Tap(ctrl->AcceptBtn);
    EXPECT_FALSE(PacketShown());
    EXPECT_EQ(otherPanels, 1) << "accepting the novice packet goes on with the pop-ups";
    // The next one is no longer free: titled by its kind, with the video badge.
    OpenAsTrigger(Ads::GoodLucky, "吉祥红包");
    EXPECT_EQ(Panel()->Ctrl()->TitleText->text(), "吉祥红包");
    EXPECT_TRUE(Panel()->Ctrl()->imgVideoIcon->activeSelf());
    Tap(Panel()->Ctrl()->Bottom_GetBtn);
    EXPECT_FALSE(PacketShown());
    // Released only after the second packet has closed, so a broadcast from that close would still
    // have been counted.
    release->Release();
    EXPECT_EQ(otherPanels, 1) << "only the novice packet's own close goes on with the pop-ups";
}

TEST_F(RedPacketFlowTest, TheGoodLuckPacketIsPaidByItsVideoAndResetsTheProgress) {
    TakeTheNovicePacket();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Any value but 0 will do here; it makes the reset checked below visible.
    player.m_UserGameContentOne.paintNum = 375;
    const std::int64_t before = LedgerCoins();
    std::vector<float> announced;
    auto release = EventManager::OnGetRedPacketNum().Subscribe(engine::Delegate<void(float)>::Keyed(
        this, [&announced](float yuan) { announced.push_back(yuan); }));
    OpenAsTrigger(Ads::GoodLucky, "吉祥红包");
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(Panel()->Ctrl()->GetBtn);
    Settle();
    release->Release();
    const std::int64_t paid = LedgerCoins() - before;
    ASSERT_GT(paid, 0);
    // Only the credited amount reaches the panel, never the local estimate before it.
    ASSERT_EQ(announced.size(), 1u);
    // The event carries the full credit, while the text below shows only the withdrawable share of
    // it.
    EXPECT_NEAR(announced[0], sandbox::CoinsToYuan(paid), 1e-4);
    ASSERT_TRUE(PacketShown()) << "the open packet shows the amount; no second one opens";
    EXPECT_TRUE(Panel()->Ctrl()->Get_obj->activeInHierarchy());
    EXPECT_EQ(AmountText(), ShareText(paid));
    EXPECT_EQ(player.m_UserGameContentOne.paintNum, 0);
    ExpectBalanceIsTheLedger();
    Tap(Panel()->Ctrl()->AcceptBtn);
    EXPECT_FALSE(PacketShown());
}

TEST_F(RedPacketFlowTest, TheOnlinePacketPaysThroughItsVideoAndRestartsTheOnlineTimer) {
    TakeTheNovicePacket();
    int timerRestarts = 0;
    auto release = EventManager::OnBubbleFinish().Subscribe(
        engine::Action::Keyed(this, [&timerRestarts] { ++timerRestarts; }));
    const std::int64_t before = LedgerCoins();
    OpenAsTrigger(Ads::Bubble, "在线红包");
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(Panel()->Ctrl()->GetBtn);
    Settle();
    release->Release();
    // Only a lower bound, since this packet never shows an amount to compare the credit with.
    EXPECT_GT(LedgerCoins(), before);
    EXPECT_EQ(timerRestarts, 1);
    // This kind does not hear the amount: the packet stays as it was, and closes.
    ASSERT_TRUE(PacketShown());
    EXPECT_EQ(Panel()->param()->_mType, Ads::Bubble);
    EXPECT_FALSE(Panel()->Ctrl()->Get_obj->activeInHierarchy());
    Tap(Panel()->Ctrl()->Bottom_GetBtn);
    EXPECT_FALSE(PacketShown());
    ExpectBalanceIsTheLedger();
}

TEST_F(RedPacketFlowTest, AVideoClosedEarlyPaysNothingAndThePacketStillCloses) {
    TakeTheNovicePacket();
    const std::int64_t before = LedgerCoins();
    OpenAsTrigger(Ads::GoodLucky, "吉祥红包");
    network->Queue({Outcome::CloseEarly, "", 2});
    Tap(Panel()->Ctrl()->GetBtn);
    Settle();
    EXPECT_EQ(LedgerCoins(), before);
    ASSERT_TRUE(PacketShown());
    // No amount was announced, so the packet keeps its unopened look and can be closed from there.
    EXPECT_TRUE(Panel()->Ctrl()->UnGet_obj->activeInHierarchy());
    Tap(Panel()->Ctrl()->Bottom_GetBtn);
    EXPECT_FALSE(PacketShown());
    ExpectBalanceIsTheLedger();
}

TEST_F(RedPacketFlowTest, TheFifthCongratulationCardClosesThroughAVideoThatOpensTheAmount) {
    TakeTheNovicePacket();
    // OpenRedPackNum returns a reference, so this sets the stored counter. Opening the card raises
    // it from 4 to 5, and each multiple of five swaps the plain close button for the one that
    // plays a video.
    PlayerDataMgr::Instance().OpenRedPackNum() = 4;
    const std::int64_t before = LedgerCoins();
    OpenAsTrigger(Ads::OnClickNum, "恭喜获得");
    EXPECT_TRUE(Played("RedEnvelopeComes"));
    RedPacketPanelCtrl* ctrl = Panel()->Ctrl();
    ASSERT_TRUE(ctrl->OnClickClosePlayAdBtn->node()->activeInHierarchy());
    EXPECT_FALSE(ctrl->OnClickCloseBtn->node()->activeInHierarchy());
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(ctrl->OnClickClosePlayAdBtn);
    Settle();
    const std::int64_t paid = LedgerCoins() - before;
    ASSERT_GT(paid, 0);
    // The answer opened a new packet with the credited amount as its title.
    ASSERT_TRUE(PacketShown());
    EXPECT_EQ(Panel()->param()->_mType, Ads::OnClickNum);
    // For this kind a numeric title is the full credit, and the panel shows its withdrawable
    // share.
    EXPECT_EQ(AmountText(), ShareText(paid));
    ExpectBalanceIsTheLedger();
}

TEST_F(RedPacketFlowTest, ABubbleIsPaidByItsVideoAndItsSceneReward) {
    TakeTheNovicePacket();
    const std::int64_t before = LedgerCoins();
    OpenAsTrigger(Ads::PopRedPacket, "气泡红包");
    RedPacketPanelCtrl* ctrl = Panel()->Ctrl();
    EXPECT_TRUE(ctrl->Pop_obj->activeInHierarchy());
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(ctrl->Bottom_PopBtn);
    EXPECT_FALSE(PacketShown()) << "the bubble's button closes it and asks for the video";
    Settle();
    const std::int64_t paid = LedgerCoins() - before;
    // The bubble's own reward is 0.3 yuan, so the strict comparison fails if the video added
    // nothing.
    EXPECT_GT(sandbox::CoinsToYuan(paid), 0.3f) << "the video's packet and the bubble's 0.3 yuan";
    ASSERT_TRUE(PacketShown());
    EXPECT_EQ(Panel()->param()->_mType, Ads::PopRedPacket);
    EXPECT_TRUE(Panel()->Ctrl()->Get_obj->activeInHierarchy()) << "the amount, not the bubble";
    // The title holds the amount in yuan and this kind shows it whole, without the share: 0.8
    // becomes 80 hundredths and reads 0.80. Rounding absorbs the float error of the parsed value.
    const float title = std::stof(Panel()->param()->Title);
    EXPECT_EQ(AmountText(), RedPacketPanel::AmountText(std::llround(title * 100.0f)));
    ExpectBalanceIsTheLedger();
}

TEST_F(RedPacketFlowTest, APenalisedPlayerWaitsOutThePenaltyBeforeTheNextVideo) {
    TakeTheNovicePacket();
    // The platform rates the next video's clicks as the 30-minute risk state.
    auto release = EventManager::OnUserStateByClick().Subscribe(
        engine::Delegate<void(int&)>::Keyed(this, [](int& state) { state = 2; }));
    OpenAsTrigger(Ads::GoodLucky, "吉祥红包");
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(Panel()->Ctrl()->GetBtn);
    Settle();
    // Released after this one video; otherwise the video watched after the penalty would be rated
    // 2 again.
    release->Release();
    EXPECT_TRUE(TipShown("操作异常，请30分钟后再试"));
    // Closes the packet, because an open is refused while another one is shown.
    Tap(Panel()->Ctrl()->AcceptBtn);
    UserGameContentTwo& two = PlayerDataMgr::Instance().m_UserGameContentTwo;
    ASSERT_EQ(two.userState, 2);

    // Measured after the penalised video, so whatever that one credited does not count towards the
    // last check.
    const std::int64_t before = LedgerCoins();
    OpenAsTrigger(Ads::GoodLucky, "吉祥红包");
    // The waits add up: 0, 10 and 30 minutes have passed at the three taps, which leaves 30, 20
    // and 0 minutes. The packet stays open throughout.
    const struct {
        double wait;
        const char* tip;  // "" for none
        int userState;
    } steps[] = {
        {0, "账户限制中，还剩30分钟", 2},
        {600, "账户限制中，还剩20分钟", 2},
        {1200, "", 0},  // 30 minutes over: lifted
    };
    // At one frame per virtual second the 30 minutes need about 1,800 frames instead of 108,000.
    host.SetFrameRate(1);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.wait);
        host.Advance(step.wait);
        // Drops the tips of earlier taps, so the checks below see only what this tap showed.
        NetTips::Shown().clear();
        Tap(Panel()->Ctrl()->GetBtn);
        EXPECT_EQ(NetTips::Shown().empty(), std::string(step.tip).empty());
        if (*step.tip) {
            EXPECT_TRUE(TipShown(step.tip));
        }
        EXPECT_EQ(two.userState, step.userState);
        // Holds for the last step too: the tap that lifts the penalty does not start a video
        // itself, hence the further tap after the loop.
        EXPECT_FALSE(network->playing());
    }
    host.SetFrameRate(60);
    // The start time of the penalty is cleared together with the state.
    EXPECT_TRUE(two.errorTime.empty());
    // Lifted: the next tap asks for the video, which pays.
    network->Queue({Outcome::Complete, "2000", 3});
    Tap(Panel()->Ctrl()->GetBtn);
    Settle();
    EXPECT_GT(LedgerCoins(), before);
    ExpectBalanceIsTheLedger();
}

}  // namespace
