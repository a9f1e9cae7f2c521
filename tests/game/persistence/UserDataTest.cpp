/*
 * Runs the user record through simulated application starts and checks what each start counts,
 * keeps and reports. StartOn sets the server date, lets DB load or create the record and saves it,
 * so a following StartOn behaves like a restart that finds the earlier file. The OnlyOnce keys are
 * stored inside the same record, which is why they need it to exist and why they survive a restart
 * with it.
 */
#include <gtest/gtest.h>

#include "PersistenceFixture.h"
#include "game/persistence/DB.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/UserData.h"

namespace {

using Key = GlobalEnum::OnlyOnceKey;

class UserDataTest : public PersistenceTest {
protected:
    // One start of the application on the given server date.
    UserData& StartOn(DateTime date) {
        // The date has to be set before initDB, because the login counters and time stamps are
        // worked out from it during that call.
        SetServerDate(date);
        DB::Create().initDB();
        UserData& user = *UserData::Instance();
        EXPECT_TRUE(user.SaveToStore());
        return user;
    }
};

TEST_F(UserDataTest, NewInstallationStartsWithItsInitialValues) {
    const DateTime now(2023, 4, 7, 10, 0, 0);
    UserData& user = StartOn(now);
    EXPECT_EQ(user.cid, 2);
    EXPECT_EQ(user.loginnum, 1);
    EXPECT_EQ(user.logindaycount, 1);
    EXPECT_EQ(user.logindaylink, 1);
    EXPECT_EQ(user.lastDay, Tools::TimeCycle(now, 86400));
    EXPECT_EQ(user.regtime, "2023-04-07 10:00:00");
    EXPECT_EQ(user.logindate, "2023-04-07 10:00:00");
    EXPECT_EQ(NetworkManager::Instance().maxNum, 1);
    EXPECT_EQ(analytics->loadingDays, 0);
}

// loginnum counts starts, logindaycount the different days and logindaylink the consecutive ones.
// A start at 00:00:01 after one at 10:00 is already the next day, so the date decides and not 24
// elapsed hours. A gap sets logindaylink to 0, while a new installation begins at 1; hence the
// 12th gives 0 and the 13th gives 1.
TEST_F(UserDataTest, DayCheckCountsDaysAndConsecutiveDays) {
    struct Case {
        const char* name;
        std::vector<DateTime> starts;  // after the first installation start on 2023-04-07
        int loginnum, logindaycount, logindaylink, loadingDayReports;
    };
    const std::vector<Case> cases = {
        {"same day",
         {DateTime(2023, 4, 7, 12, 0, 0), DateTime(2023, 4, 7, 23, 59, 59)},
         3,
         1,
         1,
         0},
        {"next day", {DateTime(2023, 4, 8, 0, 0, 1)}, 2, 2, 2, 1},
        {"two next days",
         {DateTime(2023, 4, 8, 9, 0, 0), DateTime(2023, 4, 9, 9, 0, 0)},
         3,
         3,
         3,
         2},
        {"gap of two days", {DateTime(2023, 4, 9, 9, 0, 0)}, 2, 2, 0, 1},
        {"gap then next day",
         {DateTime(2023, 4, 12, 9, 0, 0), DateTime(2023, 4, 13, 9, 0, 0)},
         3,
         3,
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a new installation.
        std::filesystem::remove_all(m_dir / "gamedb");
        // Removing the files alone would leave the previous case's record in memory.
        UserData::SetInstance(nullptr);
        analytics->loadingDays = 0;

        StartOn(DateTime(2023, 4, 7, 10, 0, 0));
        for (const DateTime& start : c.starts) {
            StartOn(start);
        }
        const UserData& user = *UserData::Instance();
        EXPECT_EQ(user.loginnum, c.loginnum);
        EXPECT_EQ(user.logindaycount, c.logindaycount);
        EXPECT_EQ(user.logindaylink, c.logindaylink);
        EXPECT_EQ(analytics->loadingDays, c.loadingDayReports);
    }
}

TEST_F(UserDataTest, RecordSurvivesARestartWithEveryProperty) {
    UserData& first = StartOn(DateTime(2023, 4, 7, 10, 0, 0));
    first.Set(&UserData::cid, 7);
    first.Set(&UserData::authorizationToken, std::string("token"));
    first.Set(&UserData::tttk, std::string("a2V5"));
    first.Set(&UserData::userOpenID, std::string("open-1"));
    first.Set(&UserData::userNetworkChannel, std::string("chan"));
    first.Set(&UserData::app_release_no, 4);
    first.Set(&UserData::isDyInstall, 1);
    OnlyOnce::set(Key::firstStartApp);
    ASSERT_TRUE(first.SaveToStore());

    // The record was dirty when it was saved, yet its stored text says needsave is false, so a
    // restart does not load it as already changed.
    const std::string text = tbl_db::read(UserData::type);
    EXPECT_NE(text.find("\"needsave\":false"), std::string::npos);

    UserData& user = StartOn(DateTime(2023, 4, 7, 11, 0, 0));
    EXPECT_EQ(user.cid, 7);
    EXPECT_EQ(user.authorizationToken, "token");
    EXPECT_EQ(user.tttk, "a2V5");
    EXPECT_EQ(user.userOpenID, "open-1");
    EXPECT_EQ(user.userNetworkChannel, "chan");
    EXPECT_EQ(user.app_release_no, 4);
    EXPECT_EQ(user.isDyInstall, 1);
    EXPECT_EQ(user.loginnum, 2);
    EXPECT_EQ(user.regtime, "2023-04-07 10:00:00");
    EXPECT_EQ(user.logindate, "2023-04-07 11:00:00");
    EXPECT_TRUE(OnlyOnce::get(Key::firstStartApp));
    // One more than the app_release_no of 4 stored above.
    EXPECT_EQ(NetworkManager::Instance().maxNum, 5);
}

// The file holds plain text that was never scrambled. The start must still succeed with a new
// record, and the old bytes must remain unchanged under the .bad name.
TEST_F(UserDataTest, DamagedRecordGivesAFreshOneAndIsKeptAside) {
    WriteRaw(GameDbFile("db_userdata.dat"), "not a record at all");
    LogCapture log;
    UserData& user = StartOn(DateTime(2023, 4, 7, 10, 0, 0));
    EXPECT_EQ(user.loginnum, 1);
    EXPECT_EQ(ReadRaw(GameDbFile("db_userdata.dat.bad")), "not a record at all");
    bool logged = false;
    for (const std::string& text : log.Texts(LogLevel::Info)) {
        logged |= text.rfind("<color=#ff0000ff>initUser Error:", 0) == 0;
    }
    EXPECT_TRUE(logged);
}

TEST_F(UserDataTest, FailedSaveKeepsTheRecordDirtyForTheNextSave) {
    UserData& user = StartOn(DateTime(2023, 4, 7, 10, 0, 0));
    user.Set(&UserData::cid, 0);
    // A folder with the temporary file's name blocks the write before the real file is replaced.
    // needsave must stay true then, or the change to cid would be taken as stored and lost.
    std::filesystem::create_directories(GameDbFile("db_userdata.dat.tmp"));
    EXPECT_FALSE(user.SaveToStore());
    EXPECT_TRUE(user.needsave);
    std::filesystem::remove_all(GameDbFile("db_userdata.dat.tmp"));
    EXPECT_TRUE(user.SaveToStore());
    EXPECT_FALSE(user.needsave);
    EXPECT_NE(tbl_db::read(UserData::type).find("\"cid\":0"), std::string::npos);
}

// Before the first start there is no record to hold a key, so set has no effect and get answers
// false. Afterwards, setting a key twice stores it once.
TEST_F(UserDataTest, OnlyOnceNeedsTheUserRecord) {
    OnlyOnce::set(Key::firstReach);
    EXPECT_FALSE(OnlyOnce::get(Key::firstReach));

    UserData& user = StartOn(DateTime(2023, 4, 7, 10, 0, 0));
    OnlyOnce::set(Key::firstReach);
    OnlyOnce::set(Key::firstReach);
    EXPECT_TRUE(OnlyOnce::get(Key::firstReach));
    EXPECT_EQ(user.OnlyOnceData, std::vector<Key>{Key::firstReach});
    EXPECT_TRUE(user.needsave);
    // Cleared by hand so that the check below can only pass if remove marks the record as changed
    // itself.
    user.needsave = false;
    OnlyOnce::remove(Key::firstReach);
    EXPECT_FALSE(OnlyOnce::get(Key::firstReach));
    EXPECT_TRUE(user.needsave);
    EXPECT_NE(user.ToString().find("\"OnlyOnceData\":[]"), std::string::npos);
}

// The second start comes only an hour and a half after the first but on the next date, so it
// counts. The stored day2Retention key then holds back the report on later starts, the same day or
// after.
TEST_F(UserDataTest, NextDayRetentionIsReportedOncePerInstallation) {
    StartOn(DateTime(2023, 4, 7, 23, 0, 0));
    EXPECT_EQ(zelmor->retentionReports, 0);
    StartOn(DateTime(2023, 4, 8, 0, 30, 0));
    StartOn(DateTime(2023, 4, 8, 9, 0, 0));
    EXPECT_EQ(zelmor->retentionReports, 1);
    EXPECT_TRUE(OnlyOnce::get(Key::day2Retention));
    StartOn(DateTime(2023, 4, 9, 9, 0, 0));
    EXPECT_EQ(zelmor->retentionReports, 1);
}

}  // namespace
