// A process killed at any moment while it saves must leave every record file either as it was
// before that save or as that save wrote it, never partly written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "CatalogueFixture.h"
#include "game/persistence/UserData.h"

namespace {

constexpr int kSaves = 1000;
constexpr int kPictures = 4;

// Version v of the records: the user record's loginnum, every picture's Sequence and every
// daily entry's whatDay carry v.
void SaveVersion(int v) {
    UserData& user = *UserData::Instance();
    user.Set(&UserData::loginnum, v);
    ASSERT_TRUE(user.SaveToStore());
    UiMainDataMgr& catalogue = UiMainDataMgr::Instance();
    for (auto& item : catalogue.m_AllData) {
        MainItemSaveData data = item->SaveData();
        data.Sequence = v;
        item = std::make_shared<MainItemData>(data);
    }
    catalogue.m_DailyDataDic.Clear();
    for (int i = 0; i < 3; ++i) {
        catalogue.m_DailyDataDic.Add({"d" + std::to_string(i), 1, std::to_string(v)});
    }
    catalogue.SaveMainData();
    catalogue.SaveDailyData();
}

struct Versions {
    int user = -1, pictures = -1, daily = -1;
};

// Reads the three files back; a file that does not parse or mixes versions fails the test.
Versions ReadVersions() {
    Versions v;
    const auto user = RecordFromText<UserData>(tbl_db::read(UserData::type));
    v.user = user.loginnum;
    const auto pictures = RecordFromText<std::vector<MainItemSaveData>>(tbl_db::read("All_Item"));
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(kPictures));
    for (const MainItemSaveData& p : pictures) {
        if (v.pictures < 0) {
            v.pictures = p.Sequence;
        }
        EXPECT_EQ(p.Sequence, v.pictures);
    }
    const auto daily = RecordFromText<std::vector<ExtensionBanner>>(tbl_db::read("All_Item_Daily"));
    EXPECT_EQ(daily.size(), 3u);
    for (const ExtensionBanner& d : daily) {
        if (v.daily < 0) {
            v.daily = std::stoi(d.whatDay);
        }
        EXPECT_EQ(std::stoi(d.whatDay), v.daily);
    }
    return v;
}

// The child: a World of its own over the same folder, saving version after version and
// telling the parent after each complete save. It never returns.
[[noreturn]] void SaveForever(const std::string& dataDirectory, int from, int ackFd) {
    engine::World world;
    engine::AppPaths::Current().dataDirectory = dataDirectory;
    GameLog::Current().echoToStdout = false;
    GameLog::Current().writeToFile = false;
    StoreBackend::InstallFiles(std::make_unique<platform::PosixFiles>());
    UserData::SetInstance(std::make_unique<UserData>());
    UiMainDataMgr& catalogue = UiMainDataMgr::Instance();
    std::vector<Picture> pictures;
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back({i + 1, "pic" + std::to_string(i)});
    }
    catalogue.OnInit(PackageList({{0, "1", pictures}}), "");
    for (int v = from;; ++v) {
        SaveVersion(v);
        const std::int32_t done = v;
        if (::write(ackFd, &done, sizeof done) != sizeof done) {
            ::_exit(2);
        }
    }
}

// A kill tests what survives the death of the process, which the page cache keeps whether or
// not the files were synced; memory-backed files keep the thousand saves quick.
class CrashSaveTest : public CatalogueTest {
protected:
    CrashSaveTest() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) {
            m_saveDir = shm / ("crash_save_" + std::to_string(::getpid()));
            std::filesystem::remove_all(m_saveDir, ec);
        } else {
            m_saveDir = m_dir / "store";
        }
        std::filesystem::create_directories(m_saveDir);
        engine::AppPaths::Current().dataDirectory = m_saveDir.string();
    }
    ~CrashSaveTest() override {
        std::error_code ec;
        std::filesystem::remove_all(m_saveDir, ec);
    }

    std::filesystem::path m_saveDir;
};

TEST_F(CrashSaveTest, KilledWhileSavingLeavesThePreviousOrTheNewVersion) {
    UserData::SetInstance(std::make_unique<UserData>());
    std::vector<Picture> pictures;
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back({i + 1, "pic" + std::to_string(i)});
    }
    catalogue.OnInit(PackageList({{0, "1", pictures}}), "");
    SaveVersion(0);

    std::mt19937 random(20230407u);
    int acknowledged = 0;
    int kills = 0;
    while (acknowledged < kSaves) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(m_saveDir.string(), acknowledged + 1, fds[1]);
        }
        ::close(fds[1]);

        // Let a random number of saves complete, then kill somewhere inside a later one.
        const int wanted = std::uniform_int_distribution<int>(1, 60)(random);
        for (int i = 0; i < wanted; ++i) {
            std::int32_t done = 0;
            ASSERT_EQ(::read(fds[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
            acknowledged = done;
        }
        volatile std::uint64_t spin = 0;
        const auto spins = std::uniform_int_distribution<std::uint64_t>(0, 400000)(random);
        for (std::uint64_t i = 0; i < spins; ++i) {
            spin = spin + i;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself";
        // Saves acknowledged after the spin were finished before the kill.
        std::int32_t done = 0;
        while (::read(fds[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) {
            acknowledged = done;
        }
        ::close(fds[0]);
        ++kills;

        const Versions v = ReadVersions();
        ASSERT_FALSE(HasFailure()) << "after kill " << kills;
        // Each file holds the last finished save or the one that was running.
        for (int version : {v.user, v.pictures, v.daily}) {
            ASSERT_TRUE(version == acknowledged || version == acknowledged + 1)
                << "file at version " << version << ", last finished save " << acknowledged;
        }
        // Within one save the files are written in order.
        ASSERT_GE(v.user, v.pictures);
        ASSERT_GE(v.pictures, v.daily);
        acknowledged = v.daily;
    }
    EXPECT_GT(kills, 10);
}

}  // namespace
