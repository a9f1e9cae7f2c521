// Who may play: the real-name check at every start (an invalid number, a minor outside the
// permitted evening hour, a minor within it) and a blocked account's notice.

#include "game/account/tips/CommonTipsPanel.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/screens/boot/BootFixture.h"

namespace {

using Mode = GlobalEnum::AuditVerificationType;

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
    ASSERT_TRUE(RunUntil([&] { return notice() != nullptr; }, 5.0));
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
    Tap(Form()->closeBtn->node());
    ASSERT_TRUE(RunUntil([] { return Certification() == nullptr; }, 2.0));
    EXPECT_NE(Login(), nullptr) << "the login screen stays";
}

}  // namespace
