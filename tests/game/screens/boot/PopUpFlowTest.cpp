// The pop-ups a player meets after the login, in their order, with the real reward HUD over
// the game screen: a new player's real-name check, novice packet and first gift; a returning
// player's piggy bank and sign-in on the next day of the server's clock.
#include <algorithm>
#include <string>
#include <vector>

#include "game/economy/daily/DailyPanel.h"
#include "game/economy/piggy/PiggyBankPanel.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/hud/GameBtnPanel.h"
#include "tests/game/screens/boot/BootFixture.h"

namespace {

class PopUpFlowTest : public BootTest {
protected:
    PopUpFlowTest() { realHud = true; }

    // Frames until `done`, noting each pop-up as it comes on top.
    bool RunNoting(const std::function<bool()>& done, double seconds) {
        return RunUntil(
            [&] {
                Note();
                return done();
            },
            seconds);
    }
    void Note() {
        static const std::vector<std::string> kPopUps = {"CertificationPanel", "RedPacketPanel",
                                                         "GetPropsPanel",      "PiggyBankPanel",
                                                         "DailyPanel",         "CommonTipsPanel"};
        UIManager* ui = UIManager::Instance();
        const UIBasePanel* top = ui ? ui->GetTopPanel() : nullptr;
        if (!top || std::find(kPopUps.begin(), kPopUps.end(), top->mUiname) == kPopUps.end()) {
            return;
        }
        if (seen.empty() || seen.back() != top->mUiname) {
            seen.push_back(top->mUiname);
        }
    }

    static RedPacketPanel* Packet() {
        RedPacketPanel* panel = Shown<RedPacketPanel>();
        return panel && panel->shown() && panel->Ctrl() ? panel : nullptr;
    }
    static bool HudUp() { return Shown<GameBtnPanel>() != nullptr; }

    // Login to the game screen with its HUD, the real-name check passed on the way.
    void LogInToThePicture(bool firstLaunch) {
        if (firstLaunch) {
            ASSERT_TRUE(ReachLogin());
            TapWeChatLogin();
        } else {
            ASSERT_TRUE(AgreeAndStart());
        }
        ASSERT_TRUE(RunNoting([] { return Certification() != nullptr; }, 30.0));
        SubmitRealName("测试", IdentityNumber("19900101"));
        ASSERT_TRUE(RunNoting([] { return Certification() == nullptr; }, 5.0));
    }

    // The novice packet that the first automatic colouring brings, taken and accepted.
    void TakeTheNovicePacket() {
        ASSERT_TRUE(RunNoting([] { return Painting() != nullptr && UiMainPanel::Opened(); }, 20.0));
        UiMainPanel::Opened()->OnAutoPopBtnClick();
        ASSERT_TRUE(RunNoting([] { return Packet() != nullptr; }, 10.0));
        ASSERT_EQ(Packet()->param()->Title, "新人红包");
        Tap(Packet()->Ctrl()->GetBtn->node());
        ASSERT_TRUE(RunNoting([] { return Packet()->Ctrl()->Get_obj->activeSelf(); }, 10.0));
        Tap(Packet()->Ctrl()->AcceptBtn->node());
        ASSERT_TRUE(RunNoting([] { return Packet() == nullptr; }, 5.0));
    }

    std::string Seen() const {
        std::string out;
        for (const std::string& name : seen) {
            out += name + " ";
        }
        return out;
    }

    std::vector<std::string> seen;
};

TEST_F(PopUpFlowTest, ANewPlayerMeetsTheRealNameThenTheNovicePacketThenTheFirstGift) {
    Launch();
    LogInToThePicture(true);
    ASSERT_TRUE(RunNoting([] { return Painting() != nullptr && HudUp(); }, 20.0));
    Wait(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"CertificationPanel"}))
        << "a new player sees no piggy bank, sign-in or gift before the novice packet";

    TakeTheNovicePacket();
    // The packet's close runs the pop-up order: nothing due for a first login, then the
    // access check (the birthday is stored by now) and the daily gift.
    ASSERT_TRUE(RunNoting([] { return PropsGift() != nullptr; }, 5.0));
    TapPropsOk();
    ASSERT_TRUE(RunNoting([] { return PropsGift() == nullptr; }, 5.0));
    Wait(2.0);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"CertificationPanel", "RedPacketPanel", "GetPropsPanel"}));
    EXPECT_TRUE(PlayerDataMgr::Instance().TodaySendAutoPop());
    EXPECT_TRUE(HudUp());
}

TEST_F(PopUpFlowTest, AReturningPlayerMeetsThePiggyBankThenTheSignInOnTheNextDay) {
    Launch();
    LogInToThePicture(true);
    TakeTheNovicePacket();
    if (RunNoting([] { return PropsGift() != nullptr; }, 5.0)) {
        TapPropsOk();
    }
    // A video watched today leaves coins in the piggy bank for tomorrow.
    server->Data().ConfirmEcpm(
        std::stoll(PlayerDataMgr::Instance().m_UserInfoRecords.GetUserInfo().id), "popup-flow-1",
        500, "slot-1", "PassLevel");
    Wait(9.0);  // an autosave passes
    EndLaunch();

    sandboxClock.Advance(std::chrono::hours(24));
    seen.clear();
    Launch();
    LogInToThePicture(false);
    ASSERT_TRUE(RunNoting([] { return Shown<PiggyBankPanel>() != nullptr; }, 10.0)) << Seen();
    Shown<PiggyBankPanel>()->Close();
    ASSERT_TRUE(RunNoting([] { return Shown<DailyPanel>() != nullptr; }, 10.0));
    Shown<DailyPanel>()->Close();
    ASSERT_TRUE(RunNoting([] { return PropsGift() != nullptr; }, 10.0));
    TapPropsOk();
    ASSERT_TRUE(RunNoting([] { return Painting() != nullptr && HudUp(); }, 20.0));
    Wait(2.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"CertificationPanel", "PiggyBankPanel", "DailyPanel",
                                              "GetPropsPanel"}));
}

}  // namespace
