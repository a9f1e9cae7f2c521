/*
 * Covers the file store beneath the records: tbl_db maps a name to db_<name>.dat, writes the text
 * scrambled with the configured key and reads it back. The tests look at the raw file beside the
 * value tbl_db returns, and swap the file access through StoreBackend to make writes fail. They
 * also hold the store to two promises: a failure never costs the existing file, and tokens stay
 * out of the log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PersistenceFixture.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/utils/CChangeStr.h"
#include "game/persistence/tbl_db.h"

namespace {

// Files that refuse every write, as a full disk does.
struct FullDisk : platform::Files {
    platform::PosixFiles disk;
    platform::FileRead Read(const std::string& path) override { return disk.Read(path); }
    // Only writing fails. Everything else goes to the real disk, so the files a test made earlier
    // remain readable.
    platform::FileWrite WriteAtomically(const std::string&, std::string_view) override {
        return {false, "No space left on device"};
    }
    bool Rename(const std::string& path, const std::string& newPath) override {
        return disk.Rename(path, newPath);
    }
    bool Exists(const std::string& path) override { return disk.Exists(path); }
};

class SaveStoreTest : public PersistenceTest {};

TEST_F(SaveStoreTest, RecordFileIsScrambledTextThatReadsBack) {
    const std::string text = "{\"name\":\"彩色\",\"n\":1}";
    ASSERT_TRUE(tbl_db::save(text, "sample"));

    const std::string onDisk = ReadRaw(GameDbFile("db_sample.dat"));
    EXPECT_EQ(onDisk, CChangeStr::jja(text, DeploymentSettings::Current().saveStoreKey));
    EXPECT_EQ(onDisk.find("name"), std::string::npos);
    EXPECT_EQ(tbl_db::read("sample"), text);
    EXPECT_EQ(tbl_db::FilePath("sample"), "file://" + GameDbFile("db_sample.dat"));
}

TEST_F(SaveStoreTest, MissingAndEmptyFilesReadAsEmptyText) {
    EXPECT_EQ(tbl_db::read("none"), "");
    WriteRaw(GameDbFile("db_empty.dat"), "");
    EXPECT_EQ(tbl_db::read("empty"), "");
}

TEST_F(SaveStoreTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(tbl_db::save("old", "rec"));
    // Installed only after "old" is on disk, since the test needs an existing file that the failed
    // write could have harmed.
    StoreBackend::InstallFiles(std::make_unique<FullDisk>());
    LogCapture log;
    EXPECT_FALSE(tbl_db::save("new", "rec"));
    StoreBackend::InstallFiles(std::make_unique<platform::PosixFiles>());
    EXPECT_EQ(tbl_db::read("rec"), "old");

    bool reported = false;
    for (const LogLine& line : log.lines()) {
        reported |= line.text.find("存档文件保存失败=========db_rec.dat") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_F(SaveStoreTest, UnreadableFileIsKeptAsideInsteadOfBeingOverwritten) {
    // A folder where the record file should be cannot be read as a file.
    std::filesystem::create_directories(GameDbFile("db_rec.dat"));
    // Reading moves the folder to the .bad name and returns empty text. That frees the original
    // name, without which the save below could not succeed.
    EXPECT_EQ(tbl_db::read("rec"), "");
    EXPECT_TRUE(std::filesystem::exists(GameDbFile("db_rec.dat.bad")));
    EXPECT_TRUE(tbl_db::save("fresh", "rec"));
    EXPECT_EQ(tbl_db::read("rec"), "fresh");
}

// The cut at 50 characters ends inside the next member's name, just after the complete token, so
// hiding it cannot depend on the text being valid JSON.
TEST_F(SaveStoreTest, SecretsNeverReachTheLogInTheClear) {
    LogCapture log;
    const std::string record =
        "{\"cid\":3,\"authorizationToken\":\"Bearer-abc123\",\"tttk\":\"c2lnbmluZw==\"}";
    tbl_db::save(record, "userdata");
    tbl_db::read("userdata");
    // A damaged copy of such a record is not shown either.
    EXPECT_EQ(RedactRecordSecrets(record.substr(0, 50)).find("Bearer"), std::string::npos);
    // An empty log would let the loop pass without checking a single line.
    ASSERT_FALSE(log.lines().empty());
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("Bearer-abc123"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("c2lnbmluZw=="), std::string::npos) << line.text;
    }
    EXPECT_NE(RedactRecordSecrets(record).find("\"cid\":3"), std::string::npos);
}

}  // namespace
