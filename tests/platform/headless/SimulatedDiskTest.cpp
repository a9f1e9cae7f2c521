// The full disk of the tests: real files whose writes stop with ENOSPC, and what the durable
// writer and the preferences store do when they meet it.

#include "platform/headless/SimulatedDisk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "platform/posix/FilePrefs.h"

namespace fs = std::filesystem;

namespace {

class SimulatedDiskTest : public ::testing::Test {
protected:
    SimulatedDiskTest() {
        // The process id and test name keep parallel runs apart, and clearing the folder first
        // removes leftovers of a run that had the same id.
        m_dir = fs::temp_directory_path() /
                ("simulated_disk_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~SimulatedDiskTest() override { fs::remove_all(m_dir); }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    std::size_t FilesInFolder() const {
        // A default-constructed directory iterator marks the end, so the distance is the number of
        // entries.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), {}));
    }

    fs::path m_dir;
    platform::SimulatedDisk disk;
};

// The space may end before the first byte or inside the content (after a short write).
TEST_F(SimulatedDiskTest, WriteThatRunsOutOfSpaceKeepsTheOldFileAndLeavesNoTemporary) {
    // With 0 bytes the first write fails outright. With 5, part of the text fits and the rest is
    // refused.
    for (std::size_t freeBytes : {std::size_t{0}, std::size_t{5}}) {
        SCOPED_TRACE(freeBytes);
        std::unique_ptr<platform::Files> files = disk.NewFiles();
        const std::string path = PathOf("record.dat");
        // The previous round left the disk limited, so space is restored before the old content is
        // written.
        disk.MakeRoom();
        ASSERT_TRUE(files->WriteAtomically(path, "old").ok);

        // The limit also applies to Files objects handed out earlier, so it can change between two
        // writes.
        disk.SetFreeBytes(freeBytes);
        const int refusedBefore = disk.refusedWrites();
        platform::FileWrite written = files->WriteAtomically(path, "the new, longer content");
        EXPECT_FALSE(written.ok);
        EXPECT_NE(written.error.find("No space left on device"), std::string::npos)
            << written.error;
        // One refusal per attempt: the writer gives up and does not try again on a full disk.
        EXPECT_EQ(disk.refusedWrites(), refusedBefore + 1);
        EXPECT_EQ(files->Read(path).data, "old");
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_EQ(FilesInFolder(), 1u);

        disk.MakeRoom();
        ASSERT_TRUE(files->WriteAtomically(path, "the new, longer content").ok);
        EXPECT_EQ(files->Read(path).data, "the new, longer content");
    }
}

TEST_F(SimulatedDiskTest, PrefsOnAFullDiskKeepTheirChangesUntilThereIsRoom) {
    const std::string path = PathOf("prefs.json");
    platform::FilePrefs prefs(path, disk.NewFiles());
    prefs.SetInt("kept", 1);
    ASSERT_TRUE(prefs.Save());

    disk.Fill();
    prefs.SetString("sound", "off");
    EXPECT_FALSE(prefs.Save());
    // The failed save leaves the change marked as unsaved, so the later Save still writes it.
    EXPECT_TRUE(prefs.IsDirty());
    // A second FilePrefs reads what is on disk, whereas prefs would answer from memory.
    EXPECT_EQ(platform::FilePrefs(path, disk.NewFiles()).GetString("sound"), "")
        << "the file on disk is still the last good one";

    disk.MakeRoom();
    ASSERT_TRUE(prefs.Save());
    platform::FilePrefs reopened(path, disk.NewFiles());
    EXPECT_TRUE(reopened.LoadProblem().empty());
    EXPECT_EQ(reopened.GetString("sound"), "off");
    EXPECT_EQ(reopened.GetInt("kept"), 1);
}

}  // namespace
