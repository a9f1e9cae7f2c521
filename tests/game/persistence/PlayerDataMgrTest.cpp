/*
 * Exercises the three player content records held by the PlayerDataMgr singleton: their way into
 * upload text and back, the change of day in record three, and the setters that change a field and
 * raise an event. The fixture's `net` collects each upload as a pair of record number and text, so
 * a test can feed the text straight back into the matching OnInitContent call. The expected counts
 * assume that a test begins with default records and no uploads, although the manager itself is
 * one shared instance. FullContentOne, Two and Three supply the filled records for the round trip,
 * and the day-change test starts from the third.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PersistenceFixture.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"

namespace {

class PlayerDataMgrTest : public PersistenceTest {
protected:
    // Tests read and write the public records through this reference, so a value set here is the
    // one the manager's own methods then work on.
    PlayerDataMgr& mgr = PlayerDataMgr::Instance();
};

// Every field away from its default, so a field missing from a record's field list shows.
UserGameContentOne FullContentOne() {
    UserGameContentOne r;
    r.popNum = 3;
    r.paintNum = 4;
    // The values are matched to the members of UserSave by position. Reordering its neighbouring
    // int members would still compile and only shift which field gets which number.
    r.userSave = {5, 6, {1, 2}, "2023-04-07", 7, 8, 9, 10, 11};
    return r;
}

UserGameContentTwo FullContentTwo() {
    UserGameContentTwo r;
    r.achieveState = "a";
    r.achieveList = "b";
    r.checkinDays = 1;
    r.curContinuousLoginNum = 2;
    r.maxContinuousLoginNum = 3;
    r.status = 4;
    // The value is larger than 32 bits can hold (4294967295 at most), so a cid squeezed through an
    // int on the way to text or back would fail the comparison.
    r.cid = 5000000000LL;
    r.fristShowAdFree = 1;
    r.totalWatchVideo = 6;
    r.totalInterstitialNum = 7;
    r.rewardEcpmUploadTimes = 8;
    r.nativeEcpmUploadTimes = 9;
    r.bannerEcpmUploadTimes = 10;
    r.intersEcpmUploadTimes = 11;
    r.intersPageEcpmUploadTimes = 12;
    r.splashEcpmUploadTimes = 13;
    r.IsFirstWithDraw = true;
    r.rewardTimesList = {1, 2, 3};
    r.CurrentGear = 14;
    // musicState defaults to 1, so 0 is the value that shows a lost field here; the switches set
    // to 1 further down work the other way round.
    r.musicState = 0;
    r.soundState = 0;
    r.shakeState = 0;
    r.autoSelectState = 0;
    r.hideFinishState = 1;
    r.highlightState = 1;
    r.totalPacketGetSucceedNum = 15;
    r.userWithdrawFrequency = 16;
    r.userRewardClickNum = 17;
    r.ecpmValue = "12.5";
    r.ltvValue = "0.7";
    r.hasUploadEcpmvalue = true;
    r.userLtvValue = 1.25;
    r.userCurLogLtv = 0.5;
    r.userIPURewardNum = 18;
    r.userEcpmLastThree = "1,2,3";
    r.userLastLoginDay = "2023-01-02";
    r.userQuitDate = "2023-01-03";
    r.userState = -1;
    r.errorTime = "2023-01-04 05:06:07";
    r.totalAchieveGetNum = 19;
    r.totalTaskGetNum = 20;
    r.ecpmMore5 = 21;
    r.ecpmMore6 = 22;
    r.ecpmMore10 = 23;
    r.ecpmMore15 = 24;
    r.ecpmMore20 = 25;
    r.ecpmMoreD = 26;
    r.ecpmMoreK = 27;
    r.ecpmMoreList = {0, 1, 0};
    r.ecpmMoreConfig = 28;
    r.userIpuMecpmN = ",1.5";
    r.userIpuAecpmB = ",2.5";
    r.userPiggyBankTimes = 29;
    r.userBirthday = "2000-01-01";
    r.rewardContinue = 30;
    r.uploadReyunID = "dev";
    r.goldAccumulativeTotalNum = 31;
    r.redGoldTotalNum = 32.5f;
    r.lastTollageNum = 33;
    r.rightNum = 34;
    r.totalFinishNum = 35;
    r.totalUseAutoNum = 36;
    r.totalUsePromptNum = 37;
    r.totalPropitiousRedNum = 38;
    r.withdrawTipsState = 2;
    r.hasRewardE6 = true;
    r.hasRewardE7 = true;
    r.hasRewardE8 = true;
    // 0.1, 0.2 and 0.3 have no exact binary form. The round trip compares with plain equality, so
    // the text has to carry enough digits to restore the same value.
    r.rewardNumE10List = {0.1};
    r.rewardNumE11List = {0.2, 0.3};
    r.rewardNumE12List = {1.5};
    r.rewardNumE2List = {2.5};
    r.rewardNumE3List = {3.5};
    r.rewardNumE5List = {5.5};
    r.isGuide = true;
    return r;
}

UserGameContentThree FullContentThree() {
    UserGameContentThree r;
    r.todayWatchVideo = 1;
    r.todayCheckIn = 1;
    r.todayTaskCompleteList = "1,2";
    r.todayTaskRecievedList = "1";
    r.todayDividendsTaskCompleteList = "3";
    r.todayDividendsTaskRecievedList = "4";
    // This has to match the fixture's server date. With an earlier day, OnInitContentThree would
    // treat the load as a new day and clear the today fields, and the round trip would fail.
    r.userLastLoginDay = "2023-04-07";
    r.todayEcpmAverage = 12.25;
    r.todayEcpmClickNum = 2;
    r.todayGold = 5;
    r.todayMony = 1.5f;
    r.curContinuousLoginNum = 6;
    r.maxContinuousLoginNum = 7;
    r.loginDays = 8;
    r.todayFinishNum = 9;
    r.todayUseAutoNum = 10;
    r.todayUsePromptNum = 11;
    r.todayPropitiousRedNum = 12;
    r.getRedPacketTime = "2023-04-07 01:02:03";
    r.getRedPacketContinue = 13;
    r.todayUserWithdrawFrequency = 14;
    r.todaySendAutoPop = true;
    return r;
}

// Each save appends one upload, so the order of the calls fixes the indexes used below. The size
// is asserted first because those indexes would otherwise run past the end of the list.
TEST_F(PlayerDataMgrTest, ContentRecordsRoundTripEveryFieldThroughTheirUploads) {
    mgr.m_UserGameContentOne = FullContentOne();
    mgr.m_UserGameContentTwo = FullContentTwo();
    mgr.m_UserGameContentThree = FullContentThree();
    mgr.SaveUserConentOne();
    mgr.SaveUserConentTwo();
    mgr.SaveUserConentThree();
    ASSERT_EQ(net->uploads.size(), 3u);
    EXPECT_EQ(net->uploads[0].first, 1);
    EXPECT_EQ(net->uploads[1].first, 2);
    EXPECT_EQ(net->uploads[2].first, 3);

    // Going back to defaults in between makes sure the final comparisons see values that came out
    // of the uploaded text, not ones still in memory from the setup.
    mgr.OnInitData();
    EXPECT_EQ(mgr.m_UserGameContentTwo, UserGameContentTwo());
    mgr.OnInitContentOne(net->uploads[0].second);
    mgr.OnInitContentTwo(net->uploads[1].second);
    mgr.OnInitContentThree(net->uploads[2].second);  // dated today: kept as is
    EXPECT_EQ(mgr.m_UserGameContentOne, FullContentOne());
    EXPECT_EQ(mgr.m_UserGameContentTwo, FullContentTwo());
    EXPECT_EQ(mgr.m_UserGameContentThree, FullContentThree());
}

// The game changes just the music switch here, yet the whole record is uploaded, so whatever the
// server sent must survive in memory. The text also shows three matching rules: CURRENTGEAR fills
// CurrentGear despite its case, a member without a field does not stop the load, and an absent
// member such as ltvValue takes its default, "0".
TEST_F(PlayerDataMgrTest, ServerTextKeepsFieldsTheGameNeverChanges) {
    mgr.OnInitContentTwo(
        R"({"CURRENTGEAR":3,"ecpmValue":"9.9","hasRewardE7":true,"rewardNumE5List":[1.5,2],)"
        R"("unknownLater":1,"userQuitDate":"2023-02-01"})");
    mgr.OnChangeNusicState(false);
    mgr.SaveUserConentTwo();
    const auto uploaded = RecordFromText<UserGameContentTwo>(net->uploads.back().second);
    EXPECT_EQ(uploaded.CurrentGear, 3);
    EXPECT_EQ(uploaded.ecpmValue, "9.9");
    EXPECT_TRUE(uploaded.hasRewardE7);
    EXPECT_EQ(uploaded.rewardNumE5List, (std::vector<double>{1.5, 2}));
    EXPECT_EQ(uploaded.userQuitDate, "2023-02-01");
    EXPECT_EQ(uploaded.musicState, 0);
    EXPECT_EQ(uploaded.ltvValue, "0");
}

TEST_F(PlayerDataMgrTest, EmptyTextGivesDefaultsAndBadTextKeepsTheRecord) {
    mgr.OnInitContentOne("");
    EXPECT_EQ(mgr.m_UserGameContentOne, UserGameContentOne());
    EXPECT_EQ(mgr.m_UserGameContentTwo.musicState, 1);
    EXPECT_EQ(mgr.m_UserGameContentThree.userLastLoginDay, "2021-08-25");

    // The marker 2 shows whether a failed load touches the record. An array in place of an object
    // and a cut-off text both throw, and the old value must still be there afterwards, so a text
    // has to be read completely before it replaces anything.
    mgr.m_UserGameContentOne.popNum = 2;
    EXPECT_THROW(mgr.OnInitContentOne(R"([{"popNum":1}])"), RecordError);
    EXPECT_THROW(mgr.OnInitContentOne("{"), RecordError);
    EXPECT_EQ(mgr.m_UserGameContentOne.popNum, 2);
    // The server's text is read leniently: a number as text counts, an unusable member is left
    // at its default.
    mgr.OnInitContentOne(R"({"popNum":"4"})");
    EXPECT_EQ(mgr.m_UserGameContentOne.popNum, 4);
    // The result is the default and not the 4 from the load before, which means a load fills a new
    // record instead of patching the current one.
    mgr.OnInitContentOne(R"({"popNum":"many"})");
    EXPECT_EQ(mgr.m_UserGameContentOne.popNum, UserGameContentOne().popNum);
    // A record without its nested progress gets a new one.
    mgr.OnInitContentOne(R"({"popNum":1,"userSave":null})");
    EXPECT_EQ(mgr.m_UserGameContentOne.userSave, UserSave());
}

// DayChange takes the saved record and the current time and returns the record to go on with, so
// the rule can be tested without loading any text. The time of day in `today` plays no part in the
// expected values; the dates decide.
TEST_F(PlayerDataMgrTest, RecordThreeStartsANewDayAtTheFirstLoginOfTheDay) {
    struct Case {
        const char* savedDay;
        // Every case starts from a run of 4, a longest run of 4 and 9 login days. From yesterday
        // the run grows to 5 and lifts the maximum to 5; after a gap it restarts at 1 and the
        // maximum stays 4. Both add one login day, giving 10.
        int cur, max, loginDays;
        bool reset;
    };
    const DateTime today(2023, 4, 7, 0, 5, 0);
    const std::vector<Case> cases = {
        {"2023-04-06", 5, 5, 10, true},  // yesterday: one more consecutive day
        {"2023-04-04", 1, 4, 10, true},  // three days ago: the run starts again
        {"2023-04-07", 4, 4, 9, false},  // today: a second login keeps the counters
        {"2023-04-09", 4, 4, 9, false},  // a date ahead of the server clock is kept
        {"2022-12-31", 1, 4, 10, true},  // across a year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedDay);
        UserGameContentThree saved = FullContentThree();
        saved.userLastLoginDay = c.savedDay;
        saved.curContinuousLoginNum = 4;
        saved.maxContinuousLoginNum = 4;
        saved.loginDays = 9;
        const UserGameContentThree now = PlayerDataMgr::DayChange(saved, today);
        EXPECT_EQ(now.curContinuousLoginNum, c.cur);
        EXPECT_EQ(now.maxContinuousLoginNum, c.max);
        EXPECT_EQ(now.loginDays, c.loginDays);
        if (c.reset) {
            // Built from defaults plus the three counters and the date, so the comparison fails if
            // any other field of the filled record survives the change of day.
            UserGameContentThree expected;
            expected.curContinuousLoginNum = c.cur;
            expected.maxContinuousLoginNum = c.max;
            expected.loginDays = c.loginDays;
            expected.userLastLoginDay = "2023-04-07";
            EXPECT_EQ(now, expected);
        } else {
            EXPECT_EQ(now.todayFinishNum, saved.todayFinishNum);
            EXPECT_EQ(now.userLastLoginDay, c.savedDay);
        }
    }
}

// The same rule reached through the load: the text is one day behind the server date, so
// todayCheckIn falls back to 0, loginDays goes from 2 to 3 and the date moves on to the server's
// day.
TEST_F(PlayerDataMgrTest, LoadingRecordThreeAppliesTheDayChangeOnTheServerDate) {
    SetServerDate(DateTime(2023, 4, 8, 9, 0, 0));
    mgr.OnInitContentThree(R"({"userLastLoginDay":"2023-04-07","todayCheckIn":1,"loginDays":2})");
    EXPECT_EQ(mgr.m_UserGameContentThree.todayCheckIn, 0);
    EXPECT_EQ(mgr.m_UserGameContentThree.loginDays, 3);
    EXPECT_EQ(mgr.m_UserGameContentThree.userLastLoginDay, "2023-04-08");
}

// The request belongs to the step that reaches exactly 80. Asking at 80 or more would send another
// one at 81.
TEST_F(PlayerDataMgrTest, EightiethFinishedPictureAsksForTheMilestoneOnce) {
    mgr.m_UserGameContentOne.userSave.passNumToday = 78;
    mgr.OnChangeFinishNum();  // 79
    EXPECT_EQ(net->milestoneRequests, 0);
    mgr.OnChangeFinishNum();  // 80
    EXPECT_EQ(net->milestoneRequests, 1);
    mgr.OnChangeFinishNum();  // 81
    EXPECT_EQ(net->milestoneRequests, 1);
    EXPECT_EQ(mgr.m_UserGameContentOne.userSave.passNumToday, 81);
    // Both totals read 3 after three calls, so the 78 written directly into passNumToday does not
    // count towards them.
    EXPECT_EQ(mgr.CurLevel(), 3);
    EXPECT_EQ(mgr.TotalFinishNum(), 3);
}

// The second call on the same day must change nothing: no further day, event or upload. Record two
// holds the running total and record three the flag for today, which is why one check-in sends
// both, in that order.
TEST_F(PlayerDataMgrTest, CheckInCountsOncePerDayAndUploadsRecordsTwoAndThree) {
    int raised = 0;
    auto counter = engine::Delegate<void()>::Keyed(&raised, [&raised] { ++raised; });
    EventManager::OnDailPanelCheckIn().AddEventHandler(counter);
    mgr.OnSetTodayCheck();
    mgr.OnSetTodayCheck();
    EXPECT_EQ(mgr.m_UserGameContentTwo.checkinDays, 1);
    EXPECT_TRUE(mgr.isTodayCheck());
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(net->uploads.size(), 2u);
    EXPECT_EQ(net->uploads[0].first, 2);
    EXPECT_EQ(net->uploads[1].first, 3);
    EXPECT_NE(net->uploads[1].second.find("\"todayCheckIn\":1"), std::string::npos);
}

TEST_F(PlayerDataMgrTest, SettingsSwitchesStoreTheirStateAndTellTheScreens) {
    std::vector<bool> seen;
    auto record =
        engine::Delegate<void(bool)>::Keyed(&seen, [&seen](bool on) { seen.push_back(on); });
    struct Switch {
        std::function<void(bool)> change;
        std::function<bool()> read;
        // Held by reference because the handler has to sit on the very event the manager raises; a
        // copy would never hear it.
        FEvent<bool>& event;
    };
    PlayerDataMgr* m = &mgr;
    const std::vector<Switch> switches = {
        {[m](bool on) { m->OnChangeNusicState(on); }, [m] { return m->IsOpenMusic(); },
         EventManager::OnIsOpenMusic()},
        {[m](bool on) { m->OnChangeSoundEffectState(on); }, [m] { return m->IsOpenSoundEffect(); },
         EventManager::OnIsOpenSoundEffect()},
        {[m](bool on) { m->OnChangeVibratorState(on); }, [m] { return m->IsOpenVibrator(); },
         EventManager::OnIsOpenVibrator()},
        {[m](bool on) { m->OnChangeAutoSelectState(on); }, [m] { return m->IsOpenAutoSelect(); },
         EventManager::OnIsOpenAutoSelect()},
        {[m](bool on) { m->OnChangeHideFinishState(on); }, [m] { return m->IsOpenHideFinish(); },
         EventManager::OnIsOpenHideFinish()},
        {[m](bool on) { m->OnChangeHighlightState(on); }, [m] { return m->IsHighlightState(); },
         EventManager::OnIsCheckerHighlight()},
    };
    for (const Switch& s : switches) {
        seen.clear();
        s.event.AddEventHandler(record);
        // Reading the state first lets one loop serve switches that start on and those that start
        // off. With `before` true the handler must have seen false, then true: the event carries
        // the new state.
        const bool before = s.read();
        s.change(!before);
        EXPECT_EQ(s.read(), !before);
        s.change(before);
        EXPECT_EQ(s.read(), before);
        EXPECT_EQ(seen, (std::vector<bool>{!before, before}));
        s.event.RemoveEventHandler(record);
    }
    // Switches change the record in memory only. Their state travels with the next save of record
    // two, as in the server text test above.
    EXPECT_TRUE(net->uploads.empty());
}

// The pop event reports the resulting number, not the change: +4 and then -1 give 4 and 3. Each
// OnChangeRedProgress call adds one to paintNum until the reset puts it back to 0.
TEST_F(PlayerDataMgrTest, CountersAndTheirEvents) {
    std::vector<int> pops, rights;
    EventManager::OnChangePopNum().AddEventHandler(
        engine::Delegate<void(int)>::Keyed(&pops, [&pops](int n) { pops.push_back(n); }));
    EventManager::OnChangeRightNum().AddEventHandler(
        engine::Delegate<void(int)>::Keyed(&rights, [&rights](int n) { rights.push_back(n); }));
    bool bottomShown = false;
    EventManager::OnShowMainPanelBotoomBtn().AddEventHandler(engine::Delegate<void(bool)>::Keyed(
        &bottomShown, [&bottomShown](bool on) { bottomShown = on; }));

    mgr.OnChangePopNum(4);
    mgr.OnChangePopNum(-1);
    mgr.OnAddRightNum();
    mgr.OnSetFristShowAdFree();
    mgr.OnChangeRedProgress();
    mgr.OnChangeRedProgress();
    EXPECT_EQ(pops, (std::vector<int>{4, 3}));
    EXPECT_EQ(rights, std::vector<int>{1});
    EXPECT_TRUE(bottomShown);
    EXPECT_TRUE(mgr.hasFristShowAdFree());
    EXPECT_EQ(mgr.m_UserGameContentOne.paintNum, 2);
    mgr.OnResetRedProgress();
    EXPECT_EQ(mgr.m_UserGameContentOne.paintNum, 0);
    mgr.OnChangeWithdrawTipsState(GlobalEnum::WithdrawTipsState::Almost);
    EXPECT_EQ(mgr.m_UserGameContentTwo.withdrawTipsState, 1);
    mgr.OnTodaySendAutoPop();
    mgr.OnChangeIsGuide();
    EXPECT_TRUE(mgr.TodaySendAutoPop());
    EXPECT_TRUE(mgr.IsGuide());
}

// Installs a plain NetworkManager in place of the recording one. Starting at 79 makes the next
// finished picture the 80th, so the milestone request is covered as well as the upload. Each
// captured line must carry the message, so an unrelated log line would fail this test too.
TEST_F(PlayerDataMgrTest, WithoutTheServerApiUploadsAreOnlyLogged) {
    NetworkManager::Install(std::make_unique<NetworkManager>());
    LogCapture log;
    mgr.SaveUserConentTwo();
    mgr.m_UserGameContentOne.userSave.passNumToday = 79;
    mgr.OnChangeFinishNum();
    ASSERT_FALSE(log.lines().empty());
    for (const LogLine& line : log.lines()) {
        EXPECT_NE(line.text.find("server API not available"), std::string::npos) << line.text;
    }
}

}  // namespace
