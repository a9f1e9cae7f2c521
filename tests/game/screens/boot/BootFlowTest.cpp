// The game from its first scene: a fresh installation through to a painted picture, a
// returning player, a cancelled authorisation, a login that times out, the configuration's
// fall-back to its saved copy, and a splash that stays without any configuration.

#include <algorithm>
#include <filesystem>

#include "game/catalogue/MainItemData.h"
#include "game/framework/core/MonoMgr.h"
#include "game/framework/pools/CEffectPools.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/main/PicShowPanel.h"
#include "tests/game/screens/boot/BootFixture.h"

namespace {

using State = GlobalEnum::LoginPanelState;

std::string FilePath(std::string address) {
    if (address.rfind("file://", 0) == 0) {
        address = address.substr(7);
    }
    return address;
}

class BootFlowTest : public BootTest {
protected:
    // Taps the picture until it is finished; the number of taps, or -1.
    int PaintToTheEnd(MainItemData* item) {
        // The wait after each tap runs frames, so the game has handled the tap before the state is
        // read. The limit ends a stuck picture after about 50 s of virtual time (200 × 0.25).
        for (int taps = 1; taps <= 200; ++taps) {
            host->touches().Tap({540, 960}, 0.05);
            Wait(0.25);
            if (item->State() == GlobalEnum::MainItemState::Complete) {
                return taps;
            }
        }
        return -1;
    }
};

// The pixels that differ between two shots of the same size, as a bounding box.
struct Changed {
    int count = 0;
    // An inverted box: the first differing pixel replaces all four edges through min and max.
    // Without one, right - left stays hugely negative and would pass any upper limit, so count has
    // to be checked as well. The edges are inclusive.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Both images are walked with the size and row width of the first, so the second must have the
// same dimensions or the index reads the wrong pixels, or past its end.
Changed Difference(const platform::Image& a, const platform::Image& b) {
    Changed d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Four bytes per pixel, rows packed: at width 100, x 5 and y 2 the index is 4 × (200 +
            // 5) = 820.
            const std::size_t i = 4 * (static_cast<std::size_t>(y) * a.width + x);
            // Three of the four bytes are compared, so a difference in alpha alone does not count.
            if (!std::equal(&a.rgba[i], &a.rgba[i] + 3, &b.rgba[i])) {
                ++d.count;
                d.left = std::min(d.left, x);
                d.right = std::max(d.right, x);
                d.top = std::min(d.top, y);
                d.bottom = std::max(d.bottom, y);
            }
        }
    }
    return d;
}

TEST_F(BootFlowTest, AgreementTickIsDrawnWhenTappedAndAfterAgreeingInTheDialog) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return Consent() && Consent()->BeganBtn; }, 1.0));
    Wait(0.1);
    TovikLoading* consent = Consent();
    EXPECT_FALSE(AgreeMarkShown(consent));
    // Frames have to run between a change and the reading, otherwise the shot would show the
    // screen as it was before.
    const auto shot = [&] {
        Wait(0.1);
        return engine::RenderSystem::Current().ReadScreen();
    };
    const platform::Image unticked = shot();
    const auto tapBox = [&] {
        engine::ui::PointerEventData data;
        consent->agreeToggle->OnPointerEvent(engine::ui::PointerEventKind::Click, data);
    };

    tapBox();
    EXPECT_TRUE(consent->IsLogin);
    EXPECT_TRUE(AgreeMarkShown(consent));
    const platform::Image ticked = shot();
    // The state checks above hold on any machine; pixels are compared only when there is a GPU to
    // draw them.
    if (graphics.HasGpu()) {
        ASSERT_EQ(ticked.width, unticked.width);
        const Changed tick = Difference(unticked, ticked);
        EXPECT_GT(tick.count, 0) << "the tick is drawn";
        // The span of the changed pixels is held to a tenth of the screen, so on a 1000-pixel-wide
        // shot it must stay below 100. A change elsewhere on the screen would stretch the box past
        // that.
        EXPECT_LT(tick.right - tick.left, ticked.width / 10) << "only the box changes";
        EXPECT_LT(tick.bottom - tick.top, ticked.height / 10);
    }

    tapBox();
    EXPECT_FALSE(consent->IsLogin);
    EXPECT_FALSE(AgreeMarkShown(consent));
    if (graphics.HasGpu()) {
        // Zero tolerance works only while nothing else on the consent screen moves between the
        // shots.
        EXPECT_EQ(Difference(unticked, shot()).count, 0) << "untapped, the tick is gone";
    }

    // The box is unticked again here, so the start button must open the dialog instead of leaving
    // the scene.
    consent->BeganBtn->Click();
    ASSERT_TRUE(consent->objYS->activeSelf());
    consent->YesAgreeBtn->Click();
    EXPECT_TRUE(consent->IsLogin);
    EXPECT_TRUE(AgreeMarkShown(consent));
    if (graphics.HasGpu()) {
        EXPECT_EQ(Difference(ticked, shot()).count, 0) << "agreed in the dialog, as when tapped";
    }
}

TEST_F(BootFlowTest, FreshInstallationReachesAPaintedPictureAndItsViewer) {
    Launch();
    ASSERT_TRUE(AgreeAndStart());
    const double splashStart = Now();
    ASSERT_TRUE(RunUntil([] { return Root() != nullptr; }, 3.0));
    EXPECT_NEAR(Now() - splashStart, 0.2, 0.05) << "first launch waits 0.2 s on the splash";

    ASSERT_TRUE(RunUntil([] { return Login() != nullptr; }, 10.0));
    LoginPanel* login = Login();
    EXPECT_EQ(login->PanelState(), State::WeChat);
    EXPECT_FALSE(Root()->SplashObj->activeSelf());
    EXPECT_EQ(bridge->agreeDialogs(), 1);

    TapWeChatLogin();
    EXPECT_EQ(login->PanelState(), State::Loading);
    float lastBar = 0.0f;
    bool barNeverFell = true;
    // RunUntil evaluates its condition before each frame, so sampling inside the condition follows
    // the bar frame by frame. The panel is looked up anew each time because it may have closed;
    // lastBar then keeps the last value seen.
    const auto sampleBar = [&] {
        if (LoginPanel* open = Login()) {
            barNeverFell = barNeverFell && open->loging >= lastBar;
            lastBar = open->loging;
        }
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            sampleBar();
            return NetworkManager::Instance().loadOkNum >= NetworkManager::Instance().maxNum;
        },
        10.0));
    EXPECT_EQ(bridge->wechatLogins(), 1);
    // Taken as soon as the answer count reaches maxNum, so the next wait measures only the delay
    // between the last answer and the main panel.
    const double allAnswers = Now();
    ASSERT_TRUE(RunUntil(
        [&] {
            sampleBar();
            return UiMainPanel::Opened() != nullptr;
        },
        3.0));
    EXPECT_NEAR(Now() - allAnswers, 1.0, 0.1) << "main panel 1 s after the last answer";
    EXPECT_TRUE(barNeverFell);
    EXPECT_GE(lastBar, 0.9f);
    EXPECT_FALSE(UserData::Instance()->authorizationToken.empty());
    ASSERT_TRUE(PassRealName()) << "the start-up queue asks for the real name";

    ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0));
    // Held from here on because Painting() returns null once the picture is no longer being
    // painted.
    MainItemData* item = Painting()->CurItemData;
    const int taps = PaintToTheEnd(item);
    ASSERT_GT(taps, 0);
    EXPECT_LE(taps, 20) << "about ten taps finish a picture";
    ASSERT_TRUE(RunUntil([] { return Shown<PicShowPanel>() != nullptr; }, 10.0));
    Wait(0.5);
    EXPECT_TRUE(std::filesystem::exists(FilePath(item->localSave()))) << item->localSave();

    // No authorisation code reaches the log in the clear.
    for (const LogLine& line : log->lines()) {
        // "tester" is the code Launch gives the scripted bridge to approve logins with.
        EXPECT_EQ(line.text.find(";tester"), std::string::npos) << line.text;
    }
}

TEST_F(BootFlowTest, RoutineHostAndEffectPoolLiveFromTheFirstSceneOn) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return MonoMgr::Instance().mono.Get() != nullptr; }, 1.0));
    MonoController* mono = MonoMgr::Instance().mono.Get();
    CEffectPools* pools = CEffectPools::_instance.Get();
    ASSERT_NE(pools, nullptr);
    ASSERT_TRUE(AgreeAndStart());
    ASSERT_TRUE(RunUntil([] { return Root() != nullptr; }, 3.0));
    // Both came through the scene loads.
    EXPECT_EQ(MonoMgr::Instance().mono.Get(), mono);
    // Equal addresses show that the same objects survived, not that new ones were made in the next
    // scene.
    EXPECT_EQ(CEffectPools::_instance.Get(), pools);
}

TEST_F(BootFlowTest, ReturningPlayerGoesStraightToLoadingWithTheFirstRunKept) {
    Launch();
    ASSERT_TRUE(ReachLogin());
    TapWeChatLogin();
    ASSERT_TRUE(PassRealName());
    ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0));
    const std::string firstCode = Painting()->CurItemData->Code();
    // Three taps start the picture without finishing it, so the second launch has partial progress
    // to restore.
    for (int i = 0; i < 3; ++i) {
        host->touches().Tap({540, 960}, 0.05);
        Wait(0.25);
    }
    const float progress = Painting()->CurItemData->Prog();
    ASSERT_GT(progress, 0.0f);
    Wait(9.0);  // an autosave passes
    host->SetFocus(false);
    // Copied out before EndLaunch destroys the World, to compare with what the second launch
    // loads.
    const std::int64_t cid = UserData::Instance()->cid;
    EXPECT_GE(cid, 2);
    EndLaunch();

    Launch();
    ASSERT_TRUE(AgreeAndStart());
    const double splashStart = Now();
    ASSERT_TRUE(RunUntil([] { return Root() != nullptr; }, 3.0));
    EXPECT_NEAR(Now() - splashStart, 1.5, 0.05) << "later launches wait 1.5 s";
    ASSERT_TRUE(RunUntil([] { return Login() != nullptr; }, 10.0));
    EXPECT_EQ(Login()->PanelState(), State::Loading);
    // Each launch makes a new bridge, so its counters cover this launch alone.
    EXPECT_EQ(bridge->agreeDialogs(), 0) << "the host's dialog comes once per installation";
    EXPECT_EQ(UserData::Instance()->cid, cid);
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 20.0));
    EXPECT_TRUE(NetworkManager::Instance().StartUpComplete())
        << "the main panel waits for the records and the catalogue, not only for maxNum";
    ASSERT_TRUE(PassRealName()) << "the real name is asked at every start";
    // The guide was seen on the first run, so today's gift of props follows.
    ASSERT_TRUE(RunUntil([] { return PropsGift() != nullptr; }, 5.0));
    // Read before OK is tapped, since the tap credits the gift: 3 before must be 7 after.
    const int props = PlayerDataMgr::Instance().m_UserGameContentOne.popNum;
    TapPropsOk();
    ASSERT_TRUE(RunUntil([] { return PropsGift() == nullptr; }, 2.0));
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentOne.popNum, props + 4);
    EXPECT_TRUE(PlayerDataMgr::Instance().TodaySendAutoPop());
    ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0));
    EXPECT_EQ(bridge->wechatLogins(), 0);
    MainItemData* again = Painting()->CurItemData;
    EXPECT_EQ(again->Code(), firstCode);
    EXPECT_FLOAT_EQ(again->Prog(), progress);
}

TEST_F(BootFlowTest, CancelledAuthorisationIsReportedAndTimesOutBackToTheWeChatLayout) {
    Launch();
    // Set after Launch, which creates the bridge, and before the login tap that asks for the
    // answer.
    bridge->answer = platform::ScriptedHostBridge::WechatAnswer::Cancel;
    ASSERT_TRUE(ReachLogin());
    TapWeChatLogin();
    Wait(0.5);
    ASSERT_EQ(loginFailures, std::vector<std::string>{"用户已取消，授权失败"});
    LoginPanel* login = Login();
    EXPECT_EQ(login->PanelState(), State::Loading) << "stays until the time-out";
    const double start = Now();
    ASSERT_TRUE(RunUntil([&] { return login->PanelState() != State::Loading; }, 20.0));
    // The clock starts 0.5 s after the tap, so a 15 s limit counted from the tap leaves 14.5 s,
    // within the tolerance.
    EXPECT_NEAR(Now() - start, 15.0, 0.6);
    EXPECT_EQ(login->PanelState(), State::WeChat);
    EXPECT_TRUE(login->m_Ctrl.LoginBtn->node()->activeSelf());
    ASSERT_FALSE(NetTips::Shown().empty());
    EXPECT_EQ(NetTips::Shown().back().text, "微信登录异常 请稍后再试");
    EXPECT_EQ(NetTips::Shown().back().kind, NetTip::Kind::Common);
    EXPECT_FALSE(NetworkManager::Instance().LoginTimeOut);
    EXPECT_EQ(UiMainPanel::Opened(), nullptr);
}

TEST_F(BootFlowTest, DroppedStartUpAnswersTimeOutWithTheTip) {
    Launch();
    sandbox::Fault drop;
    drop.dropConnection = true;
    // The faults belong to the server, and only these three paths lose their connection; other
    // requests are still answered.
    for (const char* path : {"/user/info", "/accountV2/info", "/user/content/infoV2"}) {
        server->Faults().Set(path, drop);
    }
    ASSERT_TRUE(ReachLogin());
    TapWeChatLogin();
    LoginPanel* login = Login();
    ASSERT_TRUE(RunUntil([&] { return login->PanelState() != State::Loading; }, 20.0));
    EXPECT_NE(login->PanelState(), State::Loading);
    EXPECT_TRUE(TextTipShown("微信登录异常 请稍后再试"));
    // The successful login brings the bar to at least 0.9, so missing answers must keep it below
    // that.
    EXPECT_LT(login->loging, 0.9f);
    EXPECT_EQ(UiMainPanel::Opened(), nullptr);
}

TEST_F(BootFlowTest, ConfigurationFallsBackToTheSavedCopyAndTheSplashStaysWithoutOne) {
    sandbox::Fault down;
    down.httpStatus = 503;
    server->Faults().Set("/tuse/res/zh_android/game.json", down);
    Launch();
    ASSERT_TRUE(AgreeAndStart());
    // A fixed wait, because the point is that the login does not appear.
    Wait(8.0);
    EXPECT_EQ(Login(), nullptr) << "neither a download nor a saved copy";
    ASSERT_NE(Root(), nullptr);
    EXPECT_FALSE(Root()->configReady());
    EXPECT_TRUE(Root()->SplashObj->activeSelf());

    server->Faults().ClearAll();
    Launch();
    ASSERT_TRUE(ReachLogin());  // downloaded and saved
    // Faults outlive a launch, as does the data folder, so the third launch meets a failing
    // download with the second one's saved copy on disk.
    server->Faults().Set("/tuse/res/zh_android/game.json", down);
    Launch();
    ASSERT_TRUE(ReachLogin()) << "the saved copy opens the login";
    EXPECT_TRUE(Root()->configReady());
}

}  // namespace
