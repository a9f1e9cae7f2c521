// The pop-ups after the novice packet, over the real panels: what a new and a returning player
// meet, the access check running once, the real-name rule by age and hour, and the daily gift.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "game/account/certification/CertificationPanel.h"
#include "game/economy/daily/DailyPanel.h"
#include "game/economy/piggy/PiggyBankPanel.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/UserData.h"
#include "game/screens/main/PopUpOrder.h"
#include "tests/game/ui/RealViewFixture.h"

namespace {

// Each test starts from a fresh configuration, user data and player records, because these live in
// singletons that would otherwise carry one test's values into the next. The account info is not
// reset here; Returning sets it for the tests that depend on it.
struct PopUpOrderTest : RealViewTest {
    PopUpOrderTest() {
        CWebRequest::Instance()->Config = configJson{};
        UserData::SetInstance(std::make_unique<UserData>());
        PlayerDataMgr& player = PlayerDataMgr::Instance();
        player.m_UserGameContentTwo = {};
        player.m_UserGameContentThree = {};
        releases.push_back(EventManager::OnShowBlackUserPanel().Subscribe(
            engine::Action::Keyed(this, [this] { ++blockedNotices; })));
    }
    // Sets the four inputs the pop-up order is judged by. The login count sits in UserData and the
    // rest in PlayerDataMgr, with the piggy bank's coins passed in through an account change.
    static void Returning(bool adFree, int loginnum, float piggyYesterday, bool signedToday) {
        PlayerDataMgr& player = PlayerDataMgr::Instance();
        player.m_UserGameContentTwo.fristShowAdFree = adFree ? 1 : 0;
        UserData::Instance()->loginnum = loginnum;
        UserAccountInfo account;
        account.coinFreezeYesterday = piggyYesterday;
        player.m_UserAccountInfoData.OnChangeUserAccount(account);
        player.m_UserGameContentThree.todayCheckIn = signedToday ? 1 : 0;
    }
    // Runs the whole sequence and gives it two frames to settle. It adds to nexts without clearing
    // it, so a caller that shows more than once has to zero the counter first.
    void Show() {
        popups::HierarchicalDisplay(engine::Action::Keyed(this, [this] { ++nexts; }));
        Frame();
        Frame();
    }
    // GetPanel can return null or a panel that is not open, so both are tested.
    template <class P>
    bool IsUp() const {
        P* panel = ui->GetPanel<P>();
        return panel && ui->IsOpen(panel);
    }

    int nexts = 0;
    int blockedNotices = 0;
};

// One fixture serves all rows, so each row must leave no panel open for the next. piggyUp and
// dailyUp describe the screen right after Show, before anything is closed: the row with login 2
// and 5 coins expects only the piggy bank, and the sign-in appears once that closes.
TEST_F(PopUpOrderTest, ANewPlayerGoesStraightOnAndAReturningOneMeetsWhatIsDue) {
    struct Case {
        const char* what;
        bool adFree;
        int loginnum;
        float piggy;
        bool signedToday;
        bool piggyUp;
        bool dailyUp;
    };
    const Case cases[] = {
        {"new player", false, 1, 5.0f, false, false, false},
        {"first login after the novice packet", true, 1, 5.0f, false, false, false},
        {"returning, coins and sign-in due", true, 2, 5.0f, false, true, false},
        {"returning, sign-in due", true, 3, 0.0f, false, false, true},
        {"returning, all done", true, 3, 0.0f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Returning(c.adFree, c.loginnum, c.piggy, c.signedToday);
        nexts = 0;
        Show();
        EXPECT_EQ(nexts, 1) << "the access check runs once, as the first pop-up opens";
        EXPECT_EQ(IsUp<PiggyBankPanel>(), c.piggyUp);
        EXPECT_EQ(IsUp<DailyPanel>(), c.dailyUp);
        if (c.piggyUp) {
            ui->GetPanel<PiggyBankPanel>()->Close();
            Frame();
            Frame();
            EXPECT_TRUE(IsUp<DailyPanel>()) << "the sign-in follows the piggy bank";
            // Still 1: going on from the piggy bank to the sign-in must not run the access check
            // again.
            EXPECT_EQ(nexts, 1);
        }
        // Also closes the sign-in that followed the piggy bank; left open, it would fail the last
        // row, which expects none.
        if (DailyPanel* daily = ui->GetPanel<DailyPanel>(); daily && daily->shown()) {
            EXPECT_EQ(daily->param()->EnterMode, "auto");
            daily->Close();
            Frame();
        }
    }
}

TEST_F(PopUpOrderTest, ABlockedAccountOnlySeesItsNotice) {
    // Either mark blocks on its own: the first pass is listed with userState 0, the second
    // unlisted with userState -1.
    for (const bool listed : {true, false}) {
        PathConfig::IsBlackListUser() = listed;
        PlayerDataMgr::Instance().m_UserGameContentTwo.userState = listed ? 0 : -1;
        // With the guide still unseen the gift would stay away anyway, so it is marked seen to
        // leave the block as the reason.
        PlayerDataMgr::Instance().m_UserGameContentTwo.isGuide = true;
        blockedNotices = 0;
        popups::AccessCheck();
        Frame();
        EXPECT_EQ(blockedNotices, 1);
        EXPECT_FALSE(IsUp<GetPropsPanel>());
    }
    // The fixture does not reset this flag, so it must be false when the test ends.
    PathConfig::IsBlackListUser() = false;
}

TEST_F(PopUpOrderTest, TheDailyGiftComesOnceADayAfterTheGuide) {
    UserData::Instance()->app_release_no = 1;  // not the release the configuration checks
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.m_UserGameContentTwo.isGuide = false;
    popups::AccessCheck();
    Frame();
    EXPECT_FALSE(IsUp<GetPropsPanel>()) << "the first time only marks the guide seen";
    EXPECT_TRUE(player.IsGuide());
    popups::AccessCheck();
    Frame();
    Frame();
    // Asserted because the panel is dereferenced below. It is closed before the third check, so
    // finding it open then could only mean a second gift.
    ASSERT_TRUE(IsUp<GetPropsPanel>());
    EXPECT_TRUE(player.TodaySendAutoPop());
    ui->GetPanel<GetPropsPanel>()->Close();
    Frame();
    popups::AccessCheck();
    Frame();
    EXPECT_FALSE(IsUp<GetPropsPanel>()) << "once a day";
}

TEST_F(PopUpOrderTest, TheRealNameCheckAppliesToTheConfiguredReleaseByAgeAndHour) {
    UserData::Instance()->app_release_no = 7;
    CWebRequest::Instance()->Config->ad_version = 7;
    struct Case {
        const char* birthday;
        DateTime now;
        bool passes;
        // Compared only when the form is up, so its value in the passing rows has no effect.
        GlobalEnum::AuditVerificationType form;
    };
    using Type = GlobalEnum::AuditVerificationType;
    // 2026-03-07 is a Saturday.
    const Case cases[] = {
        {"", DateTime(2026, 3, 7, 20, 30, 0), false, Type::RealName},
        {"2009-01-01", DateTime(2026, 3, 7, 20, 30, 0), true, Type::RealName},   // 17, hour 20
        {"2009-01-01", DateTime(2026, 3, 7, 21, 0, 0), false, Type::ExitGame},   // 17, 21:00
        {"2009-01-01", DateTime(2026, 3, 4, 20, 30, 0), false, Type::ExitGame},  // a Wednesday
        {"2000-01-01", DateTime(2026, 3, 4, 10, 0, 0), true, Type::RealName},    // an adult
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.birthday) + " at " + c.now.ToString());
        Tools::SetServerClock(c.now, engine::Time::Current().time);
        PlayerDataMgr::Instance().m_UserGameContentTwo.userBirthday = c.birthday;
        int passed = 0;
        popups::OnShowAuditVerificationPanel(engine::Action::Keyed(this, [&passed] { ++passed; }));
        Frame();
        Frame();
        EXPECT_EQ(passed, c.passes ? 1 : 0);
        CertificationPanel* form = ui->GetPanel<CertificationPanel>();
        // The action and the form exclude each other: a player either passes or meets the form.
        EXPECT_EQ(form && ui->IsOpen(form), !c.passes);
        if (form && ui->IsOpen(form)) {
            EXPECT_EQ(form->mode(), c.form);
            form->Close();
            Frame();
        }
    }
    // Another release is not checked at all.
    CWebRequest::Instance()->Config->ad_version = 8;
    // An empty birthday failed in the first row under release 7, so passing now comes from the
    // mismatch of 7 and 8 alone.
    PlayerDataMgr::Instance().m_UserGameContentTwo.userBirthday = "";
    int passed = 0;
    popups::OnShowAuditVerificationPanel(engine::Action::Keyed(this, [&passed] { ++passed; }));
    // No frame is run first, so the action has to be called within the check itself.
    EXPECT_EQ(passed, 1);
}

}  // namespace
