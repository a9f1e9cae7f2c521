// The settings panel in the whole game against the sandbox: a log out leads back to the
// WeChat login and a new login brings the player's progress back from the server; the
// switches outlive a restart; a restart after a log out stays logged out; the terms and the
// privacy pages open in the browser.

#include <algorithm>

#include "game/framework/config/GlobalConfig.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/settings/SettingPanel.h"
#include "game/screens/settings/Settings.h"
#include "tests/game/screens/boot/BootFixture.h"

namespace {

using State = GlobalEnum::LoginPanelState;

class SettingFlowTest : public BootTest {
protected:
    // A fresh installation logged in with WeChat, on the game screen.
    void FirstLogin() {
        Launch();
        ASSERT_TRUE(ReachLogin());
        TapWeChatLogin();
        ASSERT_TRUE(PassRealName());
        ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 5.0));
    }
    SettingPanel* OpenSettings() {
        OpenSettingPanel();
        EXPECT_TRUE(RunUntil([] { return Shown<SettingPanel>() != nullptr; }, 1.0));
        return Shown<SettingPanel>();
    }
    // Until every request the game has sent is answered.
    bool Answered() {
        return RunUntil([this] { return client->pending() == 0; }, 5.0);
    }
    static PlayerDataMgr& Player() { return PlayerDataMgr::Instance(); }
};

TEST_F(SettingFlowTest, LogOutLeadsToTheWeChatLoginAndTheNextLoginBringsTheProgressBack) {
    FirstLogin();
    ASSERT_TRUE(RunUntil([] { return PaintRoot::Instance()->CurItemData != nullptr; }, 20.0));
    const std::int64_t cid = UserData::Instance()->cid;
    ASSERT_GE(cid, 2);
    const std::string id = Player().m_UserInfoRecords.userID();
    // Progress made since the last autosave: props earned, a picture finished, a switch.
    Player().OnChangePopNum(3);
    Player().OnChangeFinishNum();
    const int props = Player().m_UserGameContentOne.popNum;
    const int finished = Player().TotalFinishNum();
    SettingPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    Tap(panel->Ctrl()->VibratorBtn->node());
    ASSERT_FALSE(Player().IsOpenVibrator());

    Tap(panel->Ctrl()->UiButton_Exit->node());
    EXPECT_EQ(UserData::Instance()->cid, 0);
    EXPECT_EQ(PaintRoot::Instance()->CurItemData, nullptr) << "the colouring scene is cleared";
    EXPECT_EQ(UiMainPanel::Opened(), nullptr);
    EXPECT_EQ(Shown<SettingPanel>(), nullptr);
    EXPECT_TRUE(Player().m_UserInfoRecords.userID().empty()) << "nothing of the last player";
    ASSERT_TRUE(RunUntil([] { return Login() != nullptr; }, 1.0));
    EXPECT_EQ(Login()->PanelState(), State::WeChat);
    EXPECT_TRUE(Login()->m_Ctrl.LoginBtn->node()->activeSelf());
    ASSERT_TRUE(Answered());
    Wait(1.0);
    EXPECT_EQ(Login()->PanelState(), State::WeChat) << "no login of its own";
    EXPECT_EQ(UiMainPanel::Opened(), nullptr);

    TapWeChatLogin();
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 20.0));
    EXPECT_EQ(bridge->wechatLogins(), 2);
    EXPECT_EQ(UserData::Instance()->cid, cid);
    EXPECT_EQ(Player().m_UserInfoRecords.userID(), id);
    EXPECT_EQ(Player().m_UserGameContentOne.popNum, props);
    EXPECT_EQ(Player().TotalFinishNum(), finished);
    EXPECT_FALSE(Player().IsOpenVibrator());
    int music = 0;
    for (const auto& [voiceId, voice] : host->recordingAudio().voices) {
        music += voice.clip.find("BGM1") != std::string::npos && !voice.stopped ? 1 : 0;
    }
    EXPECT_EQ(music, 1) << "the music of the first login stopped at the log out";

    // One autosave, not one per login of the run.
    ASSERT_TRUE(Answered());
    const auto saves = [this] {
        return std::count_if(log->lines().begin(), log->lines().end(), [](const LogLine& line) {
            return line.text.find(" ContentOne saveData == ") != std::string::npos;
        });
    };
    const auto before = saves();
    Wait(8.5);
    EXPECT_EQ(saves() - before, 1);

    // Neither the bearer token nor the WeChat code reaches the log.
    const std::string token = UserData::Instance()->authorizationToken;
    ASSERT_FALSE(token.empty());
    for (const LogLine& line : log->lines()) {
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(";tester"), std::string::npos) << line.text;
    }
}

TEST_F(SettingFlowTest, SwitchesOutliveARestart) {
    FirstLogin();
    SettingPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    Tap(panel->Ctrl()->AutoSelectBtn->node());
    Tap(panel->Ctrl()->HighlightBtn->node());
    Tap(panel->Ctrl()->CloseBtn->node());
    host->SetFocus(false);  // the save step
    ASSERT_TRUE(Answered());
    EndLaunch();

    Launch();
    ASSERT_TRUE(AgreeAndStart());
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 20.0));
    EXPECT_FALSE(Player().IsOpenAutoSelect());
    EXPECT_TRUE(Player().IsHighlightState());
    EXPECT_TRUE(Player().IsOpenMusic());
    panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    Wait(0.3);
    EXPECT_FLOAT_EQ(panel->Ctrl()->AutoSelectIsOnRect->anchoredPosition().x, -70.0f);
    EXPECT_FLOAT_EQ(panel->Ctrl()->BGMIsOnRect->anchoredPosition().x, 70.0f);
    EXPECT_EQ(panel->Ctrl()->HighlightImg->sprite, panel->Ctrl()->HighlightCheckerSprite->sprite);
}

TEST_F(SettingFlowTest, RestartAfterALogOutStartsAtTheWeChatLogin) {
    FirstLogin();
    SettingPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    Tap(panel->Ctrl()->UiButton_Exit->node());
    ASSERT_TRUE(Answered());
    KillLaunch();

    Launch();
    ASSERT_TRUE(ReachLogin());
    EXPECT_EQ(Login()->PanelState(), State::WeChat);
    Wait(2.0);
    EXPECT_EQ(UiMainPanel::Opened(), nullptr);
}

TEST_F(SettingFlowTest, TermsAndPrivacyOpenInTheBrowser) {
    FirstLogin();
    SettingPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    auto& urls = host->fakeDevice().openedUrls;
    urls.clear();
    Tap(panel->Ctrl()->TermsOfServiceBtn->node());
    Tap(panel->Ctrl()->PrivacyPolicyBtn->node());
    EXPECT_EQ(urls, (std::vector<std::string>{GlobalConfig::XieYiUrl(), GlobalConfig::YinSiUrl()}));
}

}  // namespace
