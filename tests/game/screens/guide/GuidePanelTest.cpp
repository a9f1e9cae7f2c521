// The guide over its real template, its four clips decoded by FFmpeg from the committed files
// (served by a fake client at the guide's address): the close-button rule, paging to the
// complete button, a second opening, and the spinner waiting for every clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/video/VideoBackend.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/guide/GuideClips.h"
#include "game/screens/guide/GuidePanel.h"
#include "platform/fakehttp/FakeHttpClient.h"
#include "platform/ffmpeg/FfmpegVideoCodec.h"
#include "tests/game/ui/RealViewFixture.h"

namespace {

// Opens the guide panel over a fake HTTP client and a real video codec, then taps its buttons and
// lets frames run. Two counters on the panel matter: `curIndex` is the page on show, while `index`
// counts the clips that are prepared. The spinner and the clip images follow the clips, and the
// caption, dots and buttons follow the page. Clip failures must be set on `http` before Open,
// which starts the fetching.
struct GuidePanelTest : RealViewTest {
    GuidePanelTest() {
        auto& video = engine::video::VideoBackend::Current();
        // Outlives every World: a worker may still be opening a clip as a test ends.
        static const platform::FfmpegVideoCodec codec;
        video.codec = &codec;
        video.lockstep = true;
        // Both ends carry a slash, so the rest of a clip's address, such as softboot/clip1.mp4,
        // names a file below assets/guide/.
        http.ServeFolder(DeploymentSettings::Current().guideVideoUrl + "/",
                         std::string(GAME_SOURCE_ROOT) + "/assets/guide/");
        CWebRequest::InstallHttpClient(&http);
    }
    // Runs before the member `http` is destroyed, so the installed pointer does not outlive the
    // client.
    ~GuidePanelTest() override { CWebRequest::InstallHttpClient(nullptr); }

    // Each call hands the panel a close action that adds one to `closed`. Ctrl and Caption look
    // the panel up without a null check, so Open has to come first.
    GuidePanel* Open() {
        OpenGuidePanel(engine::Action::Keyed(this, [this] { ++closed; }));
        Frame();  // the view template arrives in a later frame
        Frame();
        return ui->GetPanel<GuidePanel>();
    }
    GuidePanelCtrl* Ctrl() { return ui->GetPanel<GuidePanel>()->Ctrl(); }
    std::string Caption() { return Ctrl()->TipsText->text(); }
    bool Logged(const std::string& text) const {
        return std::any_of(log.lines().begin(), log.lines().end(), [&](const LogLine& line) {
            return line.text.find(text) != std::string::npos;
        });
    }
    // Clip addresses count from 1, while `VideoClips` and `renders` count from 0. With each clip
    // asked for once the sum is 4.
    int ClipRequests() {
        int count = 0;
        for (int n = 1; n <= GuidePanelCtrl::ClipCount; ++n) {
            count += http.RequestCount(GuideClips::Address(n));
        }
        return count;
    }

    platform::FakeHttpClient http;
    int closed = 0;
};

TEST_F(GuidePanelTest, ANewPlayerHasNoCloseButtonAndPagesThroughToComplete) {
    ASSERT_FALSE(PlayerDataMgr::Instance().hasFristShowAdFree());
    GuidePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    GuidePanelCtrl* ctrl = Ctrl();
    EXPECT_FALSE(Shown(ctrl->CloseBtn->node()));
    EXPECT_TRUE(Shown(ctrl->ContinueBtn->node()));
    EXPECT_FALSE(Shown(ctrl->CompleteBtn->node()));
    EXPECT_EQ(Caption(), GuidePanel::tipsStrs[0]);
    // Four pages leave three gaps, so page n rests at n / 3 of the scroll range.
    EXPECT_EQ(panel->Page, (std::vector<float>{0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    EXPECT_FLOAT_EQ(ctrl->GuideScrollRect->normalizedPosition().x, 0.0f);
    EXPECT_NE(std::find(endPositions.begin(), endPositions.end(), End::Newuser),
              endPositions.end());

    // The first page turn overshoots its page a little and settles on it within 0.5 s.
    Tap(ctrl->ContinueBtn);
    float furthest = 0.0f;
    // The position is sampled in each frame, because the overshoot is gone by the time the page
    // rests. It must pass 1/3 + 0.01 = 0.343 and come back to 0.333.
    for (int i = 0; i < 36; ++i) {
        Frame();
        furthest = std::max(furthest, ctrl->GuideScrollRect->normalizedPosition().x);
    }
    EXPECT_GT(furthest, panel->Page[1] + 0.01f);
    EXPECT_NEAR(ctrl->GuideScrollRect->normalizedPosition().x, panel->Page[1], 1e-4);
    EXPECT_EQ(Caption(), GuidePanel::tipsStrs[1]);
    ASSERT_EQ(ctrl->dots.size(), 4u);
    EXPECT_EQ(ctrl->dots[1]->color, GuidePanel::DotOn);
    EXPECT_EQ(ctrl->dots[0]->color, GuidePanel::DotOff);

    // These two taps come without waiting for the slide: the caption changes with the tap, and the
    // scroll still ends on the last page.
    Tap(ctrl->ContinueBtn);
    EXPECT_EQ(Caption(), GuidePanel::tipsStrs[2]);
    EXPECT_TRUE(Shown(ctrl->ContinueBtn->node()));
    Tap(ctrl->ContinueBtn);
    Run(0.6);
    EXPECT_EQ(panel->curIndex, 3);
    EXPECT_EQ(Caption(), GuidePanel::tipsStrs[3]);
    EXPECT_FALSE(Shown(ctrl->ContinueBtn->node()));
    EXPECT_TRUE(Shown(ctrl->CompleteBtn->node()));
    EXPECT_NEAR(ctrl->GuideScrollRect->normalizedPosition().x, 1.0f, 1e-4);

    Tap(ctrl->CompleteBtn);
    EXPECT_FALSE(ui->IsOpen(panel));
    EXPECT_EQ(closed, 1);
}

TEST_F(GuidePanelTest, APlayerPastTheAdFreeNoticeMayCloseAtOnce) {
    PlayerDataMgr::Instance().m_UserGameContentTwo.fristShowAdFree = 1;
    GuidePanel* panel = Open();
    ASSERT_TRUE(Shown(Ctrl()->CloseBtn->node()));
    Tap(Ctrl()->CloseBtn);
    EXPECT_FALSE(ui->IsOpen(panel));
    EXPECT_EQ(closed, 1);
}

// The panel object and its prepared clips outlast the close, while the page, caption and buttons
// start afresh. So `index` stays 4 and does not count on to 8.
TEST_F(GuidePanelTest, ASecondOpeningStartsAtPageZeroWithoutFetchingAgain) {
    GuidePanel* panel = Open();
    Run(0.5);
    ASSERT_EQ(panel->index, 4);
    EXPECT_EQ(ClipRequests(), 4);
    Tap(Ctrl()->ContinueBtn);
    Tap(Ctrl()->ContinueBtn);
    Tap(Ctrl()->ContinueBtn);
    Tap(Ctrl()->CompleteBtn);
    ASSERT_EQ(closed, 1);

    EXPECT_EQ(Open(), panel);
    EXPECT_TRUE(ui->IsOpen(panel));
    EXPECT_EQ(panel->curIndex, 0);
    EXPECT_EQ(Caption(), GuidePanel::tipsStrs[0]);
    EXPECT_FLOAT_EQ(Ctrl()->GuideScrollRect->normalizedPosition().x, 0.0f);
    EXPECT_TRUE(Shown(Ctrl()->ContinueBtn->node()));
    EXPECT_FALSE(Shown(Ctrl()->CompleteBtn->node()));
    // Gives a second round of requests time to show up before the count is compared.
    Run(0.5);
    EXPECT_EQ(ClipRequests(), 4);
    EXPECT_EQ(panel->index, 4);
    EXPECT_FALSE(Shown(Ctrl()->LoadingTrans));

    // The buttons were detached at the close: one tap turns one page.
    Tap(Ctrl()->ContinueBtn);
    EXPECT_EQ(panel->curIndex, 1);
    Tap(Ctrl()->ContinueBtn);
    EXPECT_EQ(panel->curIndex, 2);
}

TEST_F(GuidePanelTest, TheSpinnerTurnsUntilEveryClipIsPrepared) {
    GuidePanel* panel = Open();
    GuidePanelCtrl* ctrl = Ctrl();
    ASSERT_TRUE(Shown(ctrl->LoadingTrans));
    EXPECT_TRUE(panel->spinnerTurning());
    for (engine::ui::RawImage* render : ctrl->renders) {
        EXPECT_FALSE(Shown(render->node()));
    }
    Run(0.5);
    EXPECT_EQ(panel->index, 4);
    EXPECT_FALSE(Shown(ctrl->LoadingTrans));
    EXPECT_FALSE(panel->spinnerTurning());
    // The stopped spinner is also turned back to zero, so it does not keep the angle it stopped
    // at.
    EXPECT_FLOAT_EQ(ctrl->LoadingTrans->localEulerAngles().z, 0.0f);
    for (int i = 0; i < GuidePanelCtrl::ClipCount; ++i) {
        EXPECT_TRUE(Shown(ctrl->renders[i]->node()));
        EXPECT_TRUE(ctrl->VideoClips[i]->isPrepared());
        EXPECT_EQ(ctrl->renders[i]->texture, ctrl->VideoClips[i]->texture());
    }
}

TEST_F(GuidePanelTest, ASpinnerKeepsTurningWhileAClipNeverArrives) {
    // Clip 3 is `renders[2]`. The fourth clip still shows, so clips do not wait for one another,
    // and `index` stops at 3, which keeps the spinner going.
    http.Hang(GuideClips::Address(3));
    GuidePanel* panel = Open();
    GuidePanelCtrl* ctrl = Ctrl();
    Run(0.5);
    EXPECT_EQ(panel->index, 3);
    EXPECT_FALSE(Shown(ctrl->renders[2]->node()));
    EXPECT_TRUE(Shown(ctrl->renders[3]->node()));
    ASSERT_TRUE(Shown(ctrl->LoadingTrans));
    const float before = panel->spinnerAngle();
    Run(1.0);
    EXPECT_TRUE(panel->spinnerTurning());
    // The angle falls as the spinner turns; more than 40 degrees in a second shows real movement.
    EXPECT_LT(panel->spinnerAngle(), before - 40.0f);
    EXPECT_EQ(panel->index, 3);
}

// A failed clip is not counted as prepared: `index` stays at 3 and the spinner stays up, as with a
// clip that hangs.
TEST_F(GuidePanelTest, AMissingClipIsLoggedByAddressAndTheOthersStillPlay) {
    http.FailWithStatus(GuideClips::Address(2), 404);
    GuidePanel* panel = Open();
    Run(0.5);
    EXPECT_EQ(panel->index, 3);
    EXPECT_FALSE(Ctrl()->VideoClips[1]->isPrepared());
    EXPECT_TRUE(Logged("guide clip not fetched (HTTP 404): " + GuideClips::Address(2)));
    EXPECT_TRUE(Shown(Ctrl()->LoadingTrans));
}

}  // namespace
