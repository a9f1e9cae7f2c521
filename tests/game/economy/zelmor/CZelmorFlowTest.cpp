/*
 * Runs a rewarded video from its request to its payout and checks what reaches the server layer,
 * the tips and the panels. The kind of ad travels in the global PathConfig::adType: a request sets
 * it and the completion reads it to choose between a red packet, the prop panel and nothing. The
 * fixture's zelmor records the outgoing calls in lists, which the tests compare. Failure,
 * cancelling, the answers to a confirmation and the permission request are checked on the same
 * object.
 */
#include <string>
#include <vector>

#include "game/economy/props/GetPropsPanel.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/StoreBackend.h"
#include "tests/game/economy/zelmor/ZelmorFixture.h"

namespace {

using Ads = GlobalEnum::AdsType;

// Gives each test a tier table and an eCPM that lead to a payout that is not zero, so a missing
// reward cannot pass for a computed one.
struct CZelmorFlowTest : ZelmorTest {
    CZelmorFlowTest() {
        // One default tier is enough here; with an empty table the amount would be 0.
        config->goldTollageList = {GoldTollage{}};
        PathConfig::rewardEcpmNum() = "2000";  // worth 6
    }
    // The completion callback is not told the kind of ad, so the global has to be set before the
    // call.
    void Finish(Ads type) {
        PathConfig::adType() = type;
        zelmor->rewardFinish_Two("trans-1", 0);
    }
};

TEST_F(CZelmorFlowTest, RedPacketKindsSendTheComputedAmount) {
    for (Ads type : {Ads::PassLevel, Ads::Lucky, Ads::Task, Ads::Daily, Ads::Achieve, Ads::Bubble,
                     Ads::GoodLucky, Ads::Happiness}) {
        // The bridge lives through the whole loop, so the list must be emptied for each kind to be
        // judged alone.
        zelmor->redPackets.clear();
        // Starts at 9 so that the 0 expected below proves a reset.
        PathConfig::CurGoldTollageNum() = 9;
        Finish(type);
        EXPECT_EQ(zelmor->redPackets, std::vector<float>{6.0f}) << static_cast<int>(type);
        EXPECT_EQ(PathConfig::CurGoldNum(), 6);
        EXPECT_EQ(PathConfig::CurGoldTollageNum(), 0);
    }
    EXPECT_TRUE(zelmor->propsOpened.empty());
}

TEST_F(CZelmorFlowTest, AnAmountOfNothingIsStillSentSoTheServerLayerCanSaySo) {
    // An empty eCPM text counts as 0, and the packet of 0 still goes out instead of being dropped.
    PathConfig::rewardEcpmNum() = "";
    Finish(Ads::PassLevel);
    EXPECT_EQ(zelmor->redPackets, std::vector<float>{0.0f});
}

TEST_F(CZelmorFlowTest, OtherKindsCallNothingOnTheServer) {
    for (Ads type : {Ads::None, Ads::PassLevelGetTips, Ads::Turntable, Ads::autoColor,
                     Ads::PopRedPacket, Ads::DailyDividends, Ads::OnClickNum}) {
        // A leftover from an earlier reward; kinds without a red packet must clear it too.
        PathConfig::CurGoldNum() = 9;
        Finish(type);
        EXPECT_EQ(PathConfig::CurGoldNum(), 0) << static_cast<int>(type);
    }
    // Checked after the loop, so it covers the seven kinds together.
    EXPECT_EQ(zelmor->ServerCalls(), 0);
    EXPECT_TRUE(zelmor->propsOpened.empty());
}

TEST_F(CZelmorFlowTest, CompletionMarksTheEndOfTheLastAd) {
    SetClock(42.0);
    Finish(Ads::Turntable);
    EXPECT_FLOAT_EQ(zelmor->startAdsTime, 42.0f);
}

TEST_F(CZelmorFlowTest, PropsVideoOpensThePropPanelWithFour) {
    Finish(Ads::PassLevelNotRed);
    Frame();
    EXPECT_EQ(zelmor->ServerCalls(), 0);
    GetPropsPanel* panel = UIManager::Instance()->GetPanel<GetPropsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(UIManager::Instance()->IsOpen(panel));
    // The panel holds its controls through a base type; a null here means that another kind of
    // control was attached.
    auto* ctrl = dynamic_cast<GetPropsPanelCtrl*>(panel->mCtrlBase.Get());
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->NumText->text(), "自动涂色 <color=#FF5F5F>x4</color>");
}

TEST_F(CZelmorFlowTest, VideoStartSetsTheKindAndReportsTheFirstRequestOnce) {
    std::vector<bool> playing;
    std::vector<GlobalEnum::AppEndPos> ends;
    auto playRelease = EventManager::OnAdsPlaying().Subscribe(
        engine::Delegate<void(bool)>::Keyed(this, [&](bool p) { playing.push_back(p); }));
    auto endRelease =
        EventManager::OnAddEndPos().Subscribe(engine::Delegate<void(GlobalEnum::AppEndPos)>::Keyed(
            this, [&](GlobalEnum::AppEndPos p) { ends.push_back(p); }));
    // Set beforehand, so that the false expected below can come only from the request.
    zelmor->adReady = true;
    EXPECT_EQ(zelmor->OnShowRewardVideo(Ads::Lucky), 1);
    EXPECT_EQ(PathConfig::adType(), Ads::Lucky);
    EXPECT_FALSE(zelmor->adReady);
    EXPECT_TRUE(zelmor->hasLogFirstRewardShouldShow);
    EXPECT_EQ(playing, std::vector<bool>{true});
    EXPECT_EQ(ends, std::vector<GlobalEnum::AppEndPos>{GlobalEnum::AppEndPos::Reward});
    // Both handlers write to locals of this test and must go before those do.
    playRelease->Release();
    endRelease->Release();
}

TEST_F(CZelmorFlowTest, RequestCallsItsCallbackOnce) {
    int called = 0;
    // The callback runs within the call itself, with no frame in between.
    zelmor->OnShowRewardVideo(Ads::Lucky, engine::Action::Keyed(this, [&] { ++called; }));
    EXPECT_EQ(called, 1);
    zelmor->OnShowRewardVideo(Ads::Lucky, {});  // none is fine
    EXPECT_EQ(called, 1);
}

TEST_F(CZelmorFlowTest, FailureAndGiveUpRestartThePacing) {
    // Each step has its own time, 10, 20 and 30, so a restart left over from the step before
    // cannot satisfy the check.
    SetClock(10.0);
    // Any value but -1 will do; the failure has to put it back to -1.
    zelmor->rewardType = 3;
    zelmor->rewardFailed(1);
    EXPECT_FLOAT_EQ(zelmor->startAdsTime, 10.0f);
    EXPECT_EQ(zelmor->rewardType, -1);
    SetClock(20.0);
    zelmor->rewardType = 4;
    zelmor->OnCancelRewardVideo(4);
    EXPECT_FLOAT_EQ(zelmor->startAdsTime, 20.0f);
    EXPECT_EQ(zelmor->rewardType, -1);
    SetClock(30.0);
    zelmor->rewardGiveup(0);
    EXPECT_FLOAT_EQ(zelmor->startAdsTime, 30.0f);
}

TEST_F(CZelmorFlowTest, ConfirmationAnswers) {
    // One answer of the server and what must follow: the amounts confirmed and how many
    // repetitions are started.
    struct Case {
        int code;
        nlohmann::json records;
        std::vector<int> confirmed;
        int repeats;
        const char* why;
    };
    const std::vector<Case> cases{
        {6000, {{"amount", 35}, {"msg", "ok"}}, {35}, 0, "paid"},
        {6000, {{"amount", 0}, {"msg", "none"}}, {}, 0, "nothing to pay ends silently"},
        {5001, nullptr, {}, 1, "refused: the tip and a repetition"},
        {404, nullptr, {}, 1, "transport failure too"},
    };
    for (const Case& c : cases) {
        // The bridge and the list of tips outlive a case, so the traces of the one before are
        // wiped first.
        zelmor->confirmed.clear();
        zelmor->repeats = 0;
        NetTips::Shown().clear();
        webRet answer;
        answer.code = c.code;
        answer.records = c.records;
        zelmor->RedPacketByEcpm_V2(answer, {});
        EXPECT_EQ(zelmor->confirmed, c.confirmed) << c.why;
        EXPECT_EQ(zelmor->repeats, c.repeats) << c.why;
        // Tips and repetitions go together: a refused answer gives one of each, an accepted one
        // neither, even when its amount is 0.
        EXPECT_EQ(NetTips::Shown().size(), static_cast<size_t>(c.repeats)) << c.why;
        if (c.repeats) {
            EXPECT_EQ(NetTips::Shown().front().text, "分发回调失败");
        }
    }
}

TEST_F(CZelmorFlowTest, TheConfirmationFormIsKeptForItsRepetition) {
    // The form has to be in place before the call, which hands it to the network manager for a
    // later repetition.
    zelmor->obj = NetParams{{"transId", "t-9"}, {"ecpm", "2000"}};
    PathConfig::adType() = Ads::PopRedPacket;
    zelmor->ecpmDAta();
    EXPECT_EQ(NetworkManager::Instance().SetRedpacketByEcpmObj.Get("transId"), "t-9");
    // This kind has a scene name here, although its ad position is empty.
    EXPECT_EQ(zelmor->sceneRewards, std::vector<std::string>{"pop_reward"});
}

TEST_F(CZelmorFlowTest, TheFirstPermissionRequestLeavesItsCallbackWaiting) {
    int called = 0;
    zelmor->RequestPermissions(engine::Action::Keyed(this, [&] { ++called; }));
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(static_cast<bool>(zelmor->callback));
    // The stored flag tells later requests from the first. It is found by this exact key, so
    // another spelling would make a known installation count as new.
    EXPECT_EQ(StoreBackend::Prefs().GetInt("FristRequestPermissions"), 1);

    zelmor->RequestPermissions(engine::Action::Keyed(this, [&] { ++called; }));
    // Both callbacks raise the same counter, so 1 means that just one of the two ran; the waiting
    // slot is empty afterwards.
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(static_cast<bool>(zelmor->callback));
}

TEST_F(CZelmorFlowTest, SavedPictureTip) {
    // The list of shown tips is shared between tests, so the count below needs an empty start.
    NetTips::Shown().clear();
    zelmor->SaveMediaOK();
    ASSERT_EQ(NetTips::Shown().size(), 1u);
    EXPECT_EQ(NetTips::Shown()[0].text, "保存成功");
}

}  // namespace
