// The slider check: where the hole, the piece and the picture inside it go, the tolerance of a
// release, three misses, the pause before a new try and the idle time-out, all on the virtual
// clock.
#include <cmath>
#include <memory>
#include <string>

#include "engine/input/Touch.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/withdraw/WeChatVerificationPanel.h"
#include "game/framework/core/TimeMgr.h"
#include "tests/game/economy/withdraw/WithdrawFixture.h"

namespace {

// The position relative to the node's anchors, the same measure in which the panel places its
// pieces.
engine::Vector2 At(const engine::Node* node) {
    return engine::ui::RectTransform::Of(node)->anchoredPosition();
}

// The panel is driven at two levels: most tests set the slider and call the release handler
// themselves, and the last one sends real touches through the event system.
struct WeChatVerificationPanelTest : WithdrawFixture {
    WeChatVerificationPanel* Open(float prog) {
        // `prog` is the slider value, from 0 to 1, at which the piece fits the hole.
        WeChatVerificationPanel* panel = ui->OpenPanel<WeChatVerificationPanel>(
            std::make_shared<WeChatVerificationPanelParam>(prog));
        Frame();  // the first open waits for the template
        Frame();
        return panel;
    }
    // The player lets go of the slider at `value`.
    static void Release(WeChatVerificationPanel* panel, float value) {
        // The value is set first, as in a real drag, so the piece has moved before the handler
        // checks the release.
        panel->Ctrl()->Slider->SetValue(value);
        panel->OnHandlePointerUp(value);
    }
    // The task is looked up by an action bound to the same method and the same panel, so another
    // panel's countdown would not match.
    bool CountingDown(WeChatVerificationPanel* panel) const {
        return TimeMgr::Instance()->ContainsTask(
            engine::Action::Bind<&WeChatVerificationPanel::CountDown>(panel));
    }
};

// The piece travels `w`, the background's width less 150. The hole sits at `w * prog`, and the
// picture inside the piece at `w - w * prog`, so when the piece reaches the hole the two add up to
// `w` whatever the target: with w = 1000 and prog = 0.37, 370 + 630. The heights cancel in the
// same way, `m_y_H` against `-m_y_H`.
TEST_F(WeChatVerificationPanelTest, TheHoleThePieceAndThePictureInsideItLineUp) {
    for (const float prog : {0.0f, 0.37f, 1.0f}) {
        SCOPED_TRACE(prog);
        WeChatVerificationPanel* panel = Open(prog);
        WeChatVerificationPanelCtrl* ctrl = panel->Ctrl();
        ASSERT_NE(ctrl, nullptr);
        const float width = engine::ui::RectTransform::Of(ctrl->BgRect)->rect().width;
        const float height = engine::ui::RectTransform::Of(ctrl->BgRect)->rect().height;
        EXPECT_FLOAT_EQ(panel->m_TotalWidth, width - 150.0f);
        const float piece = ctrl->ColorMask_Img->naturalSize().y;
        ASSERT_GT(piece, 0.0f) << "the piece is drawn at its sprite's size";
        // Only the bound is checked, not a value: the offset must keep the piece inside the
        // background. With a height of 500 and a piece of 150 it may be at most 175 either way.
        EXPECT_LE(std::fabs(panel->m_y_H), (height - piece) / 2.0f + 1e-3f);
        EXPECT_EQ(ctrl->WhiteMask_Img->sprite, ctrl->ColorMask_Img->sprite);
        EXPECT_EQ(ctrl->Bg1->sprite, ctrl->Bg2->sprite);
        // Any picture and any shape from the lists will do, but the hole must share its shape with
        // the piece, and both backgrounds must share one picture.
        EXPECT_NE(std::find(ctrl->ImageList.begin(), ctrl->ImageList.end(), ctrl->Bg1->sprite),
                  ctrl->ImageList.end());
        EXPECT_NE(std::find(ctrl->JigsawList.begin(), ctrl->JigsawList.end(),
                            ctrl->ColorMask_Img->sprite),
                  ctrl->JigsawList.end());
        const float w = panel->m_TotalWidth;
        EXPECT_NEAR(At(ctrl->WhiteMask).x, w * prog, 1e-3f);
        EXPECT_NEAR(At(ctrl->WhiteMask).y, panel->m_y_H, 1e-3f);
        EXPECT_NEAR(At(ctrl->ColorBg).x, w - w * prog, 1e-3f);
        EXPECT_NEAR(At(ctrl->ColorBg).y, -panel->m_y_H, 1e-3f);
        EXPECT_NEAR(At(ctrl->ColorMask).x, 0.0f, 1e-3f);
        EXPECT_TRUE(Shown(ctrl->TipText));
        EXPECT_FALSE(Shown(ctrl->TimeOut_Obj));

        // Dragging moves the piece along; the hint gives way.
        ctrl->Slider->SetValue(0.5f);
        // Half the slider is half the travel, while the height stays at the hole's.
        EXPECT_NEAR(At(ctrl->ColorMask).x, 0.5f * w, 1e-3f);
        EXPECT_NEAR(At(ctrl->ColorMask).y, panel->m_y_H, 1e-3f);
        EXPECT_FALSE(Shown(ctrl->TipText));
        panel->Close();
        Frame();
    }
}

TEST_F(WeChatVerificationPanelTest, AReleaseWithinOneHundredthPassesAndSendsTheValue) {
    const struct {
        float target, released;
        bool passes;
        const char* sent;
    } cases[] = {
        {0.5f, 0.5f, true, "0.5"},  {0.5f, 0.51f, true, "0.51"}, {0.5f, 0.49f, true, "0.49"},
        {0.5f, 0.511f, false, ""},  {0.5f, 0.489f, false, ""},   {0.25f, 0.26f, true, "0.26"},
        {0.25f, 0.239f, false, ""}, {0.9f, 0.1f, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " released at " + std::to_string(c.released));
        captchaChecks.clear();
        WeChatVerificationPanel* panel = Open(c.target);
        Release(panel, c.released);
        if (c.passes) {
            EXPECT_EQ(captchaChecks, std::vector<std::string>{c.sent});
            // A pass closes the panel at once and takes its countdown task away with it.
            EXPECT_FALSE(ui->IsOpen(panel));
            EXPECT_FALSE(CountingDown(panel));
        } else {
            EXPECT_TRUE(captchaChecks.empty());
            EXPECT_TRUE(ui->IsOpen(panel));
            // Some misses follow one another in the table, yet each expects a count of 1, so a new
            // opening has to start the count afresh.
            EXPECT_EQ(panel->m_WrongNum, 1);
            EXPECT_TRUE(Shown(panel->Ctrl()->CheckWrong_Obj));
            panel->Close();
        }
        Frame();
    }
}

TEST_F(WeChatVerificationPanelTest, AMissRestartsAfterOneAndAHalfSecondsAndTheThirdCloses) {
    WeChatVerificationPanel* panel = Open(0.6f);
    WeChatVerificationPanelCtrl* ctrl = panel->Ctrl();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        Release(panel, 0.2f);
        EXPECT_EQ(panel->m_WrongNum, attempt);
        // The two steps stand on either side of the 1.5 second pause: 1.4 is still inside it, 1.55
        // is past it.
        host.Advance(1.4);
        EXPECT_TRUE(Shown(ctrl->CheckWrong_Obj)) << "still showing the miss";
        host.Advance(0.15);
        EXPECT_FALSE(Shown(ctrl->CheckWrong_Obj));
        // The third miss stays visible for its pause as well; the panel closes when the pause
        // ends, so there is no slider left to check.
        if (attempt < 3) {
            EXPECT_TRUE(ui->IsOpen(panel));
            EXPECT_FLOAT_EQ(ctrl->Slider->value(), 0.0f);
            EXPECT_NEAR(At(ctrl->ColorMask).x, 0.0f, 1e-3f) << "the piece is back at the start";
            EXPECT_TRUE(Shown(ctrl->TipText));
        }
    }
    EXPECT_FALSE(ui->IsOpen(panel));
    EXPECT_TRUE(captchaChecks.empty()) << "three misses send nothing";
    EXPECT_FALSE(CountingDown(panel));
}

TEST_F(WeChatVerificationPanelTest, ASecondMissBeforeTheRestartPutsTheRestartOff) {
    WeChatVerificationPanel* panel = Open(0.6f);
    Release(panel, 0.2f);
    // The first restart would come at 1.5 seconds. The second miss at 1.0 moves it to 2.5, so the
    // miss still shows at 2.0 and is gone at 2.6.
    host.Advance(1.0);
    Release(panel, 0.3f);
    host.Advance(1.0);
    EXPECT_TRUE(Shown(panel->Ctrl()->CheckWrong_Obj)) << "the first restart was replaced";
    host.Advance(0.6);
    EXPECT_FALSE(Shown(panel->Ctrl()->CheckWrong_Obj));
    EXPECT_TRUE(ui->IsOpen(panel));
}

TEST_F(WeChatVerificationPanelTest, ThirtyIdleSecondsShowTheTimeOutAndARelease) {
    WeChatVerificationPanel* panel = Open(0.4f);
    WeChatVerificationPanelCtrl* ctrl = panel->Ctrl();
    // Two steps around the limit: nothing shows at 29.5 seconds, and the time-out is up by 30.5.
    host.Advance(29.5);
    EXPECT_FALSE(Shown(ctrl->TimeOut_Obj));
    host.Advance(1.0);
    EXPECT_TRUE(Shown(ctrl->TimeOut_Obj));
    // The idle time is already back at 30 here, so the next opening has a full count.
    EXPECT_EQ(panel->m_NoActionTimer, 30);
    EXPECT_FALSE(CountingDown(panel)) << "the countdown stops at the time-out";

    // A new opening hides it and counts again; a release puts the idle time back to 30.
    panel->Close();
    Frame();
    panel = Open(0.4f);
    EXPECT_FALSE(Shown(ctrl->TimeOut_Obj));
    EXPECT_TRUE(CountingDown(panel));
    host.Advance(20.0);
    Release(panel, 0.9f);
    EXPECT_EQ(panel->m_NoActionTimer, 30);
    // Forty seconds have passed since the opening but only twenty since the release, so the
    // time-out must not show. The release was a first miss, which leaves the panel open.
    host.Advance(20.0);
    EXPECT_FALSE(Shown(ctrl->TimeOut_Obj));
}

TEST_F(WeChatVerificationPanelTest, DraggingTheHandleByFingerMovesThePieceAndChecksOnLift) {
    WeChatVerificationPanel* panel = Open(0.5f);
    WeChatVerificationPanelCtrl* ctrl = panel->Ctrl();
    // The rectangles read below are only right once the layout has run.
    engine::ui::UISystem::Current().LayoutAll();
    // The slider's left and right ends in screen points (the canvas origin is the centre).
    auto* rt = engine::ui::RectTransform::Of(ctrl->Slider->node());
    const engine::Matrix4x4 toCanvas =
        engine::ui::Canvas::RootOf(ctrl->Slider->node())->NodeToCanvas(ctrl->Slider->node());
    // `rect().x` is the left edge measured from the node's own origin, so adding the width gives
    // the right edge. Both points lie at half the height.
    const engine::Vector3 left =
        toCanvas.MultiplyPoint3x4({rt->rect().x, rt->rect().y + rt->rect().height / 2, 0});
    const engine::Vector3 right = toCanvas.MultiplyPoint3x4(
        {rt->rect().x + rt->rect().width, rt->rect().y + rt->rect().height / 2, 0});
    auto screen = [](engine::Vector3 p) { return engine::Vector2{p.x + 720.0f, p.y + 1280.0f}; };
    auto& events = engine::ui::EventSystem::Current();
    const double now = engine::Time::Current().time;
    // The three touches carry the same finger id and rising times, so they count as one drag.
    events.ProcessTouch({3, engine::input::TouchPhase::Began, screen(left), now});
    const engine::Vector3 middle = (left + right) * 0.5f;
    events.ProcessTouch({3, engine::input::TouchPhase::Moved, screen(middle), now + 0.1});
    // The bound is loose because the handle need not land exactly on 0.5; the piece is then
    // compared with the value the slider really took.
    EXPECT_GT(ctrl->Slider->value(), 0.3f);
    EXPECT_NEAR(At(ctrl->ColorMask).x, ctrl->Slider->value() * panel->m_TotalWidth, 1e-3f);
    events.ProcessTouch({3, engine::input::TouchPhase::Ended, screen(middle), now + 0.2});
    // Either it fit or it counted a miss: the lift ran the check.
    EXPECT_TRUE(!captchaChecks.empty() || panel->m_WrongNum == 1);
}

}  // namespace
