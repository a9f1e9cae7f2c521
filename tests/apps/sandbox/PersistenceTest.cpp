/*
 * Checks which data the sandbox keeps across restarts, upgrades and days, reading it back through
 * HTTP requests as the game would. The tests that need a database file set its path in the options
 * before Start, because the server is built from those options, while the others take the
 * fixture's defaults. Time moves only when a test advances the fixture's clock. The fixture's
 * ledger check at the end runs on whichever server is then in place, so after a restart it judges
 * the reopened data.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/sandbox/Database.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

class PersistenceTest : public SandboxTest {};

TEST_F(PersistenceTest, AccountsSessionsAndContentSurviveARestart) {
    const auto folder = TempFolder("persist");
    auto options = Options();
    options.database = (folder / "sandbox.db").string();
    Start(options);
    Client client = LoggedIn("nina");
    ASSERT_EQ(client.PostForm("/ecpm/reward/multiple/v2", SignedVideo("x1", "200")).Code(), 6000);
    // The & and = in the note are form separators too, so the record comes back whole only if they
    // travel as data.
    const std::string record = R"({"TotalFinishNum":3,"note":"a&b=c"})";
    ASSERT_EQ(client.PostForm("/user/content/update", {{"content2", record}}).Code(), 6000);
    // Client reads the port once, when it is constructed, so the second server must listen on the
    // same one.
    const int port = server->Port();
    server->Stop();
    // Destroyed before the new server is made; a plain assignment would construct the second while
    // the first still existed.
    server.reset();

    server = std::make_unique<sandbox::Server>(options);
    server->Start(port);
    // The same token and signing key still work; balance, content and the spent id are kept.
    const Reply account = client.Get("/accountV2/info");
    ASSERT_EQ(account.Code(), 6000) << account.text;
    EXPECT_NEAR(account.Records().at("cashWithdrawAvailable").get<double>(), 0.10, 1e-6);
    EXPECT_EQ(client.Get("/user/content/infoV2").Records().at("content2"), record);
    // Confirming x1 again repeats the amount of 10 but pays nothing: the balance stays at 0.10 and
    // does not become 0.20.
    EXPECT_EQ(client.PostForm("/ecpm/reward/multiple/v2", SignedVideo("x1", "200"))
                  .Records()
                  .at("amount"),
              10);
    EXPECT_NEAR(client.Get("/accountV2/info").Records().at("cashWithdrawAvailable").get<double>(),
                0.10, 1e-6);
}

TEST_F(PersistenceTest, ADatabaseWithoutRotationTimesIsUpgraded) {
    const auto folder = TempFolder("upgrade");
    auto options = Options();
    options.database = (folder / "sandbox.db").string();
    {
        // The inner block ends the lock and then this connection before the server opens the same
        // file.
        sandbox::Database old(options.database);
        auto lock = old.Acquire();
        old.Exec(
            "CREATE TABLE sessions(id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, "
            "token_hash TEXT NOT NULL UNIQUE, prev_token_hash TEXT UNIQUE, sign_key TEXT NOT NULL, "
            "uses INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL)");
    }
    options.tokenRotateEvery = 1;
    Start(options);
    Client client = LoggedIn("olga");
    // The copy keeps the login's token, while the next request gives `client` a new one.
    Client late = client;
    ASSERT_FALSE(client.Get("/user/info").Header("tk").empty());
    EXPECT_EQ(late.Get("/user/info").Code(), 6000);
    // The clock has stood still since the rotation, so this lands exactly on the end of the grace
    // time, where the old token is already refused.
    clock.Advance(options.tokenTimes.previousGrace);
    EXPECT_EQ(late.Get("/user/info").Code(), 4011);
}

TEST_F(PersistenceTest, DatabaseFilesAreTheUsersAlone) {
    const auto folder = TempFolder("private");
    auto options = Options();
    options.database = (folder / "sandbox.db").string();
    Start(options);
    LoggedIn("pia");  // a write, so that the write-ahead files exist
    namespace fs = std::filesystem;
    // Looked at while the server runs, since SQLite normally deletes the -wal and -shm files when
    // the last connection closes.
    for (const char* name : {"sandbox.db", "sandbox.db-wal", "sandbox.db-shm"}) {
        const fs::path path = folder / name;
        ASSERT_TRUE(fs::exists(path)) << name;
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
}

TEST_F(PersistenceTest, ContentRecordsAreStoredPerIndex) {
    Start();
    Client client = LoggedIn("olga");
    const Reply empty = client.Get("/user/content/infoV2");
    EXPECT_EQ(empty.Records().at("content1"), "");
    ASSERT_EQ(client.PostForm("/user/content/update", {{"content1", "{\"a\":1}"}}).Code(), 6000);
    // A second write to the same index replaces the first; it is neither appended nor refused.
    ASSERT_EQ(client.PostForm("/user/content/update", {{"content1", "{\"a\":2}"}}).Code(), 6000);
    const Reply stored = client.Get("/user/content/infoV2");
    EXPECT_EQ(stored.Records().at("content1"), "{\"a\":2}");
    EXPECT_EQ(stored.Records().at("content3"), "");
    // Sent encoded, as the game's transport does, it is stored decoded.
    ASSERT_EQ(client.PostForm("/user/content/update", {{"content3", "%7B%22b%22%3A%22x%26y%22%7D"}})
                  .Code(),
              6000);
    EXPECT_EQ(client.Get("/user/content/infoV2").Records().at("content3"), "{\"b\":\"x&y\"}");
    // Two indexes out of range, one that is no number, and a name without the prefix: each is
    // refused with 4000.
    for (const char* bad : {"content0", "content9", "contentx", "other"}) {
        EXPECT_EQ(client.PostForm("/user/content/update", {{bad, "{}"}}).Code(), 4000) << bad;
    }
}

TEST_F(PersistenceTest, EightiethCounterCountsOncePerDay) {
    Start();
    Client client = LoggedIn("paul");
    const SignedQuery type{{"type", "pass_80"}};
    EXPECT_EQ(client.Get("/times/add/eightieth", type).Records().at("times"), 1);
    EXPECT_EQ(client.Get("/times/add/eightieth", type).Records().at("times"), 1);
    // From 10:00 to 10:00 on the next day, so the next call counts again; the get call after it
    // reads 2 without adding.
    clock.Advance(std::chrono::hours(24));
    EXPECT_EQ(client.Get("/times/add/eightieth", type).Records().at("times"), 2);
    EXPECT_EQ(client.Get("/times/get/eightieth", type).Records().at("times"), 2);
}

}  // namespace
}  // namespace sandbox_test
