/*
 * Exercises PosixFiles on real files in a scratch directory, then FilePrefs on top of it. The file
 * tests cover atomic replacement, the difference between a missing and an unreadable file, version
 * stamps, mapped views and removal. The prefs tests give each store its own PosixFiles, so what
 * passes from one store to the next goes through the file on disk. Several tests force a write to
 * fail by putting a folder where the temporary file would go, which works whatever permissions the
 * test runs with.
 */
#include "platform/posix/PosixFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/FilePrefs.h"

namespace fs = std::filesystem;

namespace {

// The fixture gives each test an empty directory of its own and one PosixFiles to act on it.
class PosixFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs that run at the same time out of
        // each other's directories.
        m_dir = fs::temp_directory_path() /
                ("posix_files_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by a run that was cut short could still be
        // here and make a "missing" file exist.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // Writes without going through PosixFiles, so a test can set up content that doesn't depend on
    // the code it checks.
    static void WriteRaw(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path m_dir;
    platform::PosixFiles m_files;
};

TEST_F(PosixFilesTest, WritesReplacesAndReadsBackWithoutLeavingTheTemporaryFile) {
    // Nobody has made sub/folder yet, so the first write also has to create the parent folders.
    const std::string path = PathOf("sub/folder/a.dat");
    // The explicit length of 4 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end after "x".
    std::string binary("x\0y\xff", 4);
    ASSERT_TRUE(m_files.WriteAtomically(path, "first version").ok);
    ASSERT_TRUE(m_files.WriteAtomically(path, binary).ok);

    platform::FileRead read = m_files.Read(path);
    EXPECT_EQ(read.status, platform::FileRead::Status::Ok);
    EXPECT_EQ(read.data, binary);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // Records hold the login token: nobody else may read them.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Counting the entries also catches a leftover under some name other than path + ".tmp".
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "sub/folder"), {}), 1);
}

TEST_F(PosixFilesTest, MissingAndUnreadableFilesAreTold) {
    EXPECT_EQ(m_files.Read(PathOf("none.dat")).status, platform::FileRead::Status::Missing);
    // A directory exists but has no content to read, so it must come back as Failed with an error
    // text, not as Missing.
    platform::FileRead dir = m_files.Read(m_dir.string());
    EXPECT_EQ(dir.status, platform::FileRead::Status::Failed);
    EXPECT_FALSE(dir.error.empty());
}

TEST_F(PosixFilesTest, AFailedWriteKeepsTheOldContent) {
    const std::string path = PathOf("keep.dat");
    ASSERT_TRUE(m_files.WriteAtomically(path, "old").ok);
    // The temporary file cannot be made where a folder of that name stands.
    fs::create_directories(path + ".tmp");
    platform::FileWrite written = m_files.WriteAtomically(path, "new");
    EXPECT_FALSE(written.ok);
    // The error has to name the temporary file, since that is the path that could not be made.
    EXPECT_NE(written.error.find("keep.dat.tmp"), std::string::npos);
    EXPECT_EQ(m_files.Read(path).data, "old");
}

TEST_F(PosixFilesTest, StampsMapsAndRemovesWholeFiles) {
    const std::string path = PathOf("p.bin");
    const std::string binary("a\0b\xfe", 4);
    WriteRaw(path, binary);
    const auto stamp = m_files.Stamp(path);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(stamp->size, 4u);
    const auto written = fs::last_write_time(path);
    // 1500 ns is finer than whole microseconds: a stamp cut to microseconds could not show a
    // difference of exactly 1500.
    fs::last_write_time(path, written + std::chrono::nanoseconds(1500));
    const auto touched = m_files.Stamp(path);
    ASSERT_TRUE(touched.has_value());
    EXPECT_EQ(touched->modifiedNanoseconds - stamp->modifiedNanoseconds, 1500);

    const auto view = m_files.Map(path);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(view->Bytes().data()), view->Bytes().size()),
        binary);
    WriteRaw(PathOf("empty.bin"), "");
    const auto empty = m_files.Map(PathOf("empty.bin"));
    // Null is the answer for "no such file", so an empty file must give a real view with zero
    // bytes.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Bytes().empty());

    // Neither a folder nor a missing file has a version or bytes.
    for (const std::string& other : {m_dir.string(), PathOf("none.bin")}) {
        EXPECT_FALSE(m_files.Stamp(other).has_value());
        EXPECT_EQ(m_files.Map(other), nullptr);
    }
    EXPECT_TRUE(m_files.Remove(path));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(m_files.Remove(path));
}

TEST_F(PosixFilesTest, KeepAsidePathNeverReusesAnEarlierDamagedCopy) {
    const std::string path = PathOf("r.dat");
    EXPECT_EQ(platform::KeepAsidePath(m_files, path), path + ".bad");
    WriteRaw(path + ".bad", "1");
    WriteRaw(path + ".bad.1", "2");
    // With .bad and .bad.1 both taken, the next free number is 2.
    EXPECT_EQ(platform::KeepAsidePath(m_files, path), path + ".bad.2");
}

TEST_F(PosixFilesTest, PrefsKeepEachKindAcrossRuns) {
    const std::string path = PathOf("prefs.json");
    {
        // The inner scope destroys this store before the second one loads, so the values below can
        // only come from the file.
        platform::FilePrefs prefs(path, std::make_unique<platform::PosixFiles>());
        prefs.SetString("timestamp_pref", "2023-04-07 10:00:00");
        prefs.SetInt("count", -7);
        // 2.0 has no fraction, yet it must come back as a float: the file has to keep it apart
        // from an integer, because GetFloat on an integer gives the default.
        prefs.SetFloat("ActualMultiplier", 2.0f);
        prefs.SetFloat("half", 0.5f);
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
        ASSERT_TRUE(prefs.Save());
    }
    platform::FilePrefs prefs(path, std::make_unique<platform::PosixFiles>());
    EXPECT_TRUE(prefs.LoadProblem().empty());
    EXPECT_EQ(prefs.GetString("timestamp_pref"), "2023-04-07 10:00:00");
    EXPECT_EQ(prefs.GetInt("count"), -7);
    EXPECT_FLOAT_EQ(prefs.GetFloat("ActualMultiplier"), 2.0f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("half"), 0.5f);
    EXPECT_FALSE(prefs.HasKey("gone"));
    // A value of another kind reads as the default.
    EXPECT_EQ(prefs.GetInt("timestamp_pref", 5), 5);
    EXPECT_EQ(prefs.GetString("count", "d"), "d");
    EXPECT_FLOAT_EQ(prefs.GetFloat("count", 1.5f), 1.5f);
}

TEST_F(PosixFilesTest, DamagedPrefsFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string path = PathOf("prefs.json");
    // The JSON breaks off after the second key. The complete "a" is not rescued either: the whole
    // file is rejected.
    WriteRaw(path, "{\"a\": 1, \"b\": ");
    platform::FilePrefs prefs(path, std::make_unique<platform::PosixFiles>());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_NE(prefs.LoadProblem().find(".bad"), std::string::npos);
    // The damaged file is moved, not copied, so the original name is free for the next save.
    EXPECT_FALSE(fs::exists(path));
    std::ifstream aside(path + ".bad");
    std::string kept((std::istreambuf_iterator<char>(aside)), {});
    EXPECT_EQ(kept, "{\"a\": 1, \"b\": ");
}

TEST_F(PosixFilesTest, PrefsThatCannotBeWrittenStayPending) {
    const std::string path = PathOf("prefs.json");
    platform::FilePrefs prefs(path, std::make_unique<platform::PosixFiles>());
    prefs.SetInt("k", 3);
    // Blocks the temporary file, as in the failed write above.
    fs::create_directories(path + ".tmp");
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_FALSE(prefs.LastSaveError().empty());
    fs::remove_all(path + ".tmp");
    // No value was set since the failure, so this save succeeds only by writing the change that
    // was still pending.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsDirty());
}

}  // namespace
