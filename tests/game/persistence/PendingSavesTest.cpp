// Local saves on a full disk: they wait, land once there is room (with the next save, on the
// game clock or at a retry), the newest content wins, and the player is told once per run of
// failures.

#include "game/persistence/PendingSaves.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PersistenceFixture.h"
#include "engine/core/Engine.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/tbl_db.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/SimulatedDisk.h"
#include "platform/posix/FilePrefs.h"

namespace {

class PendingSavesTest : public PersistenceTest {
protected:
    PendingSavesTest() {
        // The base fixture's constructor has already run, so from here on the store's saves go to
        // the simulated disk, which each test fills and empties at will.
        StoreBackend::InstallFiles(disk.NewFiles());
        EventManager::OnLocalSaveFailed().AddEventHandler(
            engine::Action::Keyed(this, [this] { ++told; }));
    }

    static PendingSaves& Pending() { return PendingSaves::Current(); }

    // Each NewFiles() call gives a separate file object over this one disk, so filling it affects
    // all of them and what one wrote another can read.
    platform::SimulatedDisk disk;
    int told = 0;
};

TEST_F(PendingSavesTest, FailedSavesWaitAndLandWithTheNextSaveOnceThereIsRoom) {
    // The content comes first and the record name second. This save succeeds, which gives the
    // failed one below a good file to leave untouched.
    ASSERT_TRUE(tbl_db::save("old", "rec"));
    disk.Fill();
    EXPECT_FALSE(tbl_db::save("new", "rec"));
    EXPECT_FALSE(tbl_db::save("list", "other"));
    EXPECT_EQ(tbl_db::read("rec"), "old") << "the last good file stays meanwhile";
    EXPECT_TRUE(Pending().Waiting(tbl_db::FilePath("rec")));
    EXPECT_EQ(Pending().WaitingFiles().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(GameDbFile("db_rec.dat.tmp")));

    disk.MakeRoom();
    // One successful save is enough to bring both waiting files along; no explicit retry is made
    // here.
    EXPECT_TRUE(tbl_db::save("third", "third"));
    EXPECT_FALSE(Pending().Waiting());
    EXPECT_EQ(tbl_db::read("rec"), "new");
    EXPECT_EQ(tbl_db::read("other"), "list");
    EXPECT_EQ(tbl_db::read("third"), "third");
}

TEST_F(PendingSavesTest, ThePlayerIsToldOncePerRunOfFailures) {
    disk.Fill();
    // Three saves and three retries fail here, yet they count as one run, so the player hears of
    // it once.
    for (int i = 0; i < 3; ++i) {
        tbl_db::save("v" + std::to_string(i), "rec");
        Pending().Retry();
    }
    EXPECT_EQ(told, 1);

    disk.MakeRoom();
    EXPECT_TRUE(Pending().Retry());
    EXPECT_EQ(told, 1);

    disk.Fill();
    // The successful retry emptied the waiting list and ended the first run, so this failure
    // starts a second and raises the count from 1 to 2.
    tbl_db::save("again", "rec");
    EXPECT_EQ(told, 2) << "a new run of failures after everything had landed";
}

TEST_F(PendingSavesTest, NewestContentWinsAndAForgottenFileDoesNotComeBack) {
    const std::string snapshot = "file://" + (m_dir / "wx" / "pic_save.png").string();
    disk.Fill();
    tbl_db::save("first", "rec");
    tbl_db::save("second", "rec");
    EXPECT_FALSE(Pending().Write(snapshot, "png"));
    Pending().Forget(snapshot);

    disk.MakeRoom();
    EXPECT_TRUE(Pending().Retry());
    EXPECT_EQ(tbl_db::read("rec"), "second");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "wx" / "pic_save.png"));
}

TEST_F(PendingSavesTest, WaitingSavesAreTriedAgainOnTheGameClock) {
    platform::HeadlessHost host(engine::Engine::Current());
    TimeMgr& timers = *TimeMgr::Instance();
    disk.Fill();
    tbl_db::save("painted", "All_Item");
    // The extra half second carries the clock past the first timed retry, which fails on the full
    // disk and must leave the save waiting.
    host.Advance(PendingSaves::kRetrySeconds + 0.5);
    EXPECT_TRUE(Pending().Waiting()) << "still full: the try failed";
    EXPECT_EQ(told, 1);

    disk.MakeRoom();
    // The clock now stands at about twice kRetrySeconds plus 0.5, past the second retry, which
    // finds room.
    host.Advance(PendingSaves::kRetrySeconds);
    EXPECT_FALSE(Pending().Waiting());
    EXPECT_EQ(tbl_db::read("All_Item"), "painted");
    EXPECT_TRUE(timers.tasks()->empty()) << "no timer once nothing waits";
}

TEST_F(PendingSavesTest, PreferencesThatCouldNotBeSavedAreWrittenWithTheRetry) {
    const std::string path = (m_dir / "prefs.json").string();
    StoreBackend::InstallPrefs(std::make_unique<platform::FilePrefs>(path, disk.NewFiles()));
    disk.Fill();
    StoreBackend::Prefs().SetString("isShowAgreeDialog_Pref", "true");
    EXPECT_FALSE(StoreBackend::Prefs().Save());
    EXPECT_TRUE(Pending().Waiting());
    EXPECT_EQ(told, 1);

    disk.MakeRoom();
    EXPECT_TRUE(Pending().Retry());
    // A new FilePrefs on the same path has to load the value from the disk, so the check cannot be
    // met by what the installed preferences still hold in memory.
    EXPECT_EQ(platform::FilePrefs(path, disk.NewFiles()).GetString("isShowAgreeDialog_Pref"),
              "true");
}

}  // namespace
