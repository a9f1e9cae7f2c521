// Who may play: the real-name check at every start (an invalid number, a minor outside the
// permitted evening hour, a minor within it, a form closed unchecked) and a blocked account's
// notice.

#include <vector>

#include "game/account/certification/CertificationGatePanel.h"
#include "game/account/tips/CommonTipsPanel.h"
#include "game/catalogue/MainItemData.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/screens/boot/BootFixture.h"

namespace {

using Mode = GlobalEnum::AuditVerificationType;

// The picture on the game screen, once it is shown.
class AccessFlowTest : public BootTest {
protected:
    // From a launch to the start-up real-name check.
    bool ReachRealNameCheck() {
        if (!ReachLogin()) {
            return false;
        }
        if (Login()->PanelState() != GlobalEnum::LoginPanelState::Loading) {
            TapWeChatLogin();
        }
        return RunUntil([] { return Certification() != nullptr; }, 20.0);
    }

    void ExpectNoLineMentions(const std::string& secret) {
        for (const LogLine& line : log->lines()) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }

    // True when an active text widget anywhere shows `text`.
    static bool TextOnScreen(const std::string& text) {
        for (engine::Node* root : engine::Engine::Current().scenes().allRoots()) {
            for (engine::ui::Text* widget : root->GetComponentsInChildren<engine::ui::Text>()) {
                if (widget->text() == text && widget->node()->activeInHierarchy()) {
                    return true;
                }
            }
        }
        return false;
    }

    static CertificationPanelCtrl* Form() {
        return dynamic_cast<CertificationPanelCtrl*>(Certification()->mCtrlBase.Get());
    }

    static CertificationGatePanel* Gate() { return Shown<CertificationGatePanel>(); }
    static CertificationGatePanelCtrl* GateCtrl() {
        return dynamic_cast<CertificationGatePanelCtrl*>(Gate()->mCtrlBase.Get());
    }

    // Player's taps over the whole screen: its middle, its corners, above and below the card.
    void TapAcrossTheScreen() {
        const float w = static_cast<float>(host->fakeDevice().width);
        const float h = static_cast<float>(host->fakeDevice().height);
        for (platform::Point at : std::vector<platform::Point>{
                 {w / 2, h / 2}, {40, 40}, {w - 40, h - 40}, {w / 2, 150}, {w / 2, h - 150}}) {
            host->touches().Tap(at, 0.05);
            Wait(0.25);
        }
    }

    // The picture's progress and the counted picture taps: both stay 0 while play is shut.
    static float Painted() { return Painting()->CurItemData->Prog(); }
    static int PictureTaps() { return StoreBackend::Prefs().GetInt("onClickNum", 0); }

    // The names of the panel's buttons a player can see.
    static std::vector<std::string> VisibleButtons(UIBasePanel* panel) {
        std::vector<std::string> names;
        for (engine::ui::Button* button :
             panel->gameObject()->GetComponentsInChildren<engine::ui::Button>()) {
            if (button->node()->activeInHierarchy()) {
                names.push_back(button->node()->name());
            }
        }
        return names;
    }
};

TEST_F(AccessFlowTest, InvalidNumberKeepsTheFormAndAMinorOnATuesdayMayOnlyQuit) {
    SetServerLocalTime(2026, 12, 22, 11, 0);  // a Tuesday morning
    Launch();
    ASSERT_TRUE(ReachRealNameCheck());

    std::string invalid = IdentityNumber("19900101");
    invalid.back() = invalid.back() == '0' ? '1' : '0';
    SubmitRealName("测试", invalid);
    Wait(1.0);
    ASSERT_NE(Certification(), nullptr) << "the form stays open";
    EXPECT_EQ(Certification()->mode(), Mode::RealName);
    EXPECT_TRUE(TextTipShown("身份信息校验失败，请检查姓名和身份证号"));

    const std::string minor = IdentityNumber("20120601");
    SubmitRealName("测试", minor);
    ASSERT_TRUE(RunUntil([] { return Certification()->mode() == Mode::ExitGame; }, 5.0));
    EXPECT_TRUE(Form()->exitGameObj->activeSelf());
    EXPECT_FALSE(Form()->realNameObj->activeSelf());
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentTwo.userBirthday, "2012-06-01");
    Wait(1.0);
    ASSERT_NE(Certification(), nullptr) << "a minor is not let through";

    Tap(Form()->confimBtn->node());
    host->RunFrames(2);
    EXPECT_FALSE(host->running()) << "the exit notice's button ends the application";
    ExpectNoLineMentions(minor);
    ExpectNoLineMentions(invalid);
}

TEST_F(AccessFlowTest, ClosingTheStartUpFormLeavesPlayShutUntilAnAdultPasses) {
    Launch();
    ASSERT_TRUE(ReachRealNameCheck());
    ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0))
        << "the picture loads behind the form";
    EXPECT_TRUE(Form()->closeBtn->node()->activeInHierarchy());
    Tap(Form()->closeBtn->node());
    ASSERT_TRUE(RunUntil([] { return Gate() != nullptr; }, 2.0)) << "the game screen stays shut";
    EXPECT_EQ(Certification(), nullptr);
    EXPECT_TRUE(TextOnScreen("根据国家防沉迷相关规定，完成实名认证后才能进入游戏"));
    EXPECT_EQ(VisibleButtons(Gate()), std::vector<std::string>{"goBtn"});
    TapAcrossTheScreen();
    EXPECT_EQ(Painted(), 0.0f) << "no tap reaches the picture";
    EXPECT_EQ(PictureTaps(), 0);

    // The reward HUD opening again raises the queue: it meets the form, not the later pop-ups.
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
    ASSERT_TRUE(RunUntil([] { return Certification() != nullptr; }, 2.0));
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_EQ(PropsGift(), nullptr);
    Tap(Form()->closeBtn->node());
    ASSERT_TRUE(RunUntil([] { return Gate() != nullptr; }, 2.0));
    TapAcrossTheScreen();
    EXPECT_EQ(Painted(), 0.0f);

    // One tap brings the form back, and only an adult's check opens play.
    Tap(GateCtrl()->goBtn->node());
    ASSERT_TRUE(RunUntil([] { return Certification() != nullptr; }, 2.0));
    EXPECT_EQ(Gate(), nullptr);
    const std::string adult = IdentityNumber("19900101");
    SubmitRealName("测试", adult);
    ASSERT_TRUE(RunUntil([] { return Certification() == nullptr; }, 5.0));
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_TRUE(TextOnScreen("验证成功!"));
    for (int i = 0; i < 3; ++i) {
        host->touches().Tap({540, 960}, 0.05);
        Wait(0.25);
    }
    EXPECT_GT(Painted(), 0.0f);
    EXPECT_GT(PictureTaps(), 0);
    // Play is open for good: a later raise of the queue does not bring the form back.
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
    Wait(1.0);
    EXPECT_EQ(Certification(), nullptr);
    ExpectNoLineMentions(adult);
}

TEST_F(AccessFlowTest, AMinorsExitNoticeOnlyQuitsAndNothingReachesPlay) {
    SetServerLocalTime(2026, 12, 22, 11, 0);  // a Tuesday morning
    Launch();
    ASSERT_TRUE(ReachRealNameCheck());
    ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0));
    const std::string minor = IdentityNumber("20120601");
    SubmitRealName("测试", minor);
    ASSERT_TRUE(RunUntil([] { return Certification()->mode() == Mode::ExitGame; }, 5.0));
    EXPECT_EQ(VisibleButtons(Certification()), std::vector<std::string>{"confimBtn"});

    // A click sent to the hidden close button changes nothing, nor does a raise of the queue.
    Tap(Form()->closeBtn->node());
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
    Wait(1.0);
    ASSERT_NE(Certification(), nullptr);
    EXPECT_EQ(Certification()->mode(), Mode::ExitGame);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_EQ(PropsGift(), nullptr);
    TapAcrossTheScreen();
    EXPECT_EQ(Painted(), 0.0f);
    EXPECT_EQ(PictureTaps(), 0);
    EXPECT_TRUE(host->running());

    Tap(Form()->confimBtn->node());
    host->RunFrames(2);
    EXPECT_FALSE(host->running()) << "quitting is the notice's only way out";
    ExpectNoLineMentions(minor);
}

TEST_F(AccessFlowTest, AMinorIsAdmittedInTheSaturdayEveningHour) {
    SetServerLocalTime(2026, 12, 26, 20, 10);
    Launch();
    ASSERT_TRUE(ReachRealNameCheck());
    SubmitRealName("测试", IdentityNumber("20120601"));
    ASSERT_TRUE(RunUntil([] { return Certification() == nullptr; }, 5.0));
    EXPECT_TRUE(TextOnScreen("验证成功!"));
    EXPECT_TRUE(host->running());
}

TEST_F(AccessFlowTest, BlockedAccountSeesOnlyTheNoticeAndLeavesOnConfirmation) {
    Launch();
    ASSERT_TRUE(ReachRealNameCheck());
    ASSERT_TRUE(PassRealName());
    // The risk control blocks the account; the record reaches the server.
    PlayerDataMgr::Instance().m_UserGameContentTwo.userState = -1;
    PlayerDataMgr::Instance().SaveUserConentTwo();
    ASSERT_TRUE(RunUntil([this] { return client->pending() == 0; }, 10.0));
    EndLaunch();

    Launch();
    ASSERT_TRUE(ReachLogin());
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 20.0));
    const auto notice = [] { return Shown<CommonTipsPanel>(); };
    // Generous: on a loaded two-core machine the answers before it arrive late.
    ASSERT_TRUE(RunUntil([&] { return notice() != nullptr; }, 20.0));
    auto* ctrl = dynamic_cast<CommonTipsPanelCtrl*>(notice()->mCtrlBase.Get());
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->ContentText->text(), "由于异常操作，该账户已被限制。");
    EXPECT_FALSE(ctrl->CloseBtn->node()->activeSelf()) << "acknowledge only";
    Wait(2.0);
    EXPECT_EQ(Certification(), nullptr) << "the queue stops at the notice";
    EXPECT_EQ(PropsGift(), nullptr);

    Tap(ctrl->OkBtn->node());
    host->RunFrames(2);
    EXPECT_FALSE(host->running());
}

TEST_F(AccessFlowTest, TheLoginScreensAgeNoticeOpensAndClosesOverTheLogin) {
    Launch();
    ASSERT_TRUE(ReachLogin());
    Login()->m_Ctrl.AgeBtn->Click();
    ASSERT_TRUE(RunUntil([] { return Certification() != nullptr; }, 2.0));
    EXPECT_EQ(Certification()->mode(), Mode::AgeAppropriateTips);
    EXPECT_TRUE(Form()->age_AppApproproateTipsObj->activeSelf());
    EXPECT_FALSE(Form()->realNameObj->activeSelf());
    EXPECT_TRUE(Form()->closeBtn->node()->activeInHierarchy()) << "this notice keeps its close";
    Tap(Form()->closeBtn->node());
    ASSERT_TRUE(RunUntil([] { return Certification() == nullptr; }, 2.0));
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_NE(Login(), nullptr) << "the login screen stays";
}

}  // namespace
