// The game on a data folder that fills up: a picture finished on a full disk is told to the
// player once and lands once there is room; a start on a full disk reaches the main screen;
// a damaged save file starts with the defaults of that record.

#include <filesystem>
#include <fstream>
#include <string>

#include "game/account/tips/SaveFailureTip.h"
#include "game/catalogue/MainItemData.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "game/persistence/PendingSaves.h"
#include "game/persistence/tbl_db.h"
#include "game/screens/main/PicShowPanel.h"
#include "platform/headless/SimulatedDisk.h"
#include "tests/game/screens/boot/BootFixture.h"

namespace {

namespace fs = std::filesystem;

const MainItemData* Catalogued(const std::string& code) {
    for (const UiMainDataMgr::Item& item : UiMainDataMgr::Instance().m_AllData) {
        if (item->Code() == code) {
            return item.get();
        }
    }
    return nullptr;
}

std::string PlainPath(const std::string& address) {
    return address.rfind("file://", 0) == 0 ? address.substr(7) : address;
}

class FullDiskTest : public BootTest {
protected:
    // A launch whose files and preferences write through the simulated disk.
    void LaunchOnDisk() {
        Launch([this] {
            dataDir = engine::AppPaths::Current().dataDirectory;
            StoreBackend::InstallFiles(disk.NewFiles());
            StoreBackend::InstallPrefs(std::make_unique<platform::FilePrefs>(
                (dataDir / "prefs.json").string(), disk.NewFiles()));
        });
    }

    // Times the save tip was shown in this launch.
    static int SaveTipsShown() {
        int shown = 0;
        for (const NetTip& tip : NetTips::Shown()) {
            shown += tip.text == kSaveFailedTip ? 1 : 0;
        }
        return shown;
    }

    // Taps the picture until it is finished; false when 200 taps do not finish it.
    bool PaintToTheEnd(MainItemData* item) {
        for (int taps = 0; taps < 200; ++taps) {
            host->touches().Tap({540, 960}, 0.05);
            Wait(0.25);
            if (item->State() == GlobalEnum::MainItemState::Complete) {
                return true;
            }
        }
        return false;
    }

    // A first launch that logs in and paints a little, so the next one is a returning player.
    void FirstRun() {
        LaunchOnDisk();
        ASSERT_TRUE(ReachLogin());
        TapWeChatLogin();
        ASSERT_TRUE(PassRealName());
        ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0));
        host->touches().Tap({540, 960}, 0.05);
        Wait(0.25);
        EndLaunch();  // the quit saves
    }

    platform::SimulatedDisk disk;
    fs::path dataDir;  // of the launches, kept between them
};

TEST_F(FullDiskTest, PictureFinishedOnAFullDiskIsToldOnceAndLandsWhenThereIsRoom) {
    LaunchOnDisk();
    ASSERT_TRUE(ReachLogin());
    TapWeChatLogin();
    ASSERT_TRUE(PassRealName());
    ASSERT_TRUE(RunUntil([] { return Painting() != nullptr; }, 20.0));
    MainItemData* item = Painting()->CurItemData;
    const std::string code = item->Code();
    const std::string snapshot = PlainPath(item->localSave());

    disk.Fill();
    ASSERT_TRUE(PaintToTheEnd(item));
    ASSERT_TRUE(RunUntil([] { return Shown<PicShowPanel>() != nullptr; }, 10.0));
    Wait(PendingSaves::kRetrySeconds + 0.5);  // a retry meets the full disk again
    EXPECT_EQ(SaveTipsShown(), 1) << "once for the whole run of failed saves";
    EXPECT_TRUE(PendingSaves::Current().Waiting(tbl_db::FilePath("All_Item")));
    EXPECT_GT(disk.refusedWrites(), 2);
    EXPECT_FALSE(fs::exists(snapshot));

    // Room again; the app goes to the background before the next timed retry.
    disk.MakeRoom();
    host->SetFocus(false);
    host->RunFrames(1);
    EXPECT_FALSE(PendingSaves::Current().Waiting());
    EXPECT_TRUE(fs::exists(snapshot)) << snapshot;
    EXPECT_EQ(SaveTipsShown(), 1);
    KillLaunch();

    LaunchOnDisk();
    ASSERT_TRUE(AgreeAndStart());
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 30.0));
    const MainItemData* saved = Catalogued(code);
    ASSERT_NE(saved, nullptr) << code;
    EXPECT_EQ(saved->State(), GlobalEnum::MainItemState::Complete);
}

TEST_F(FullDiskTest, StartOnAFullDiskReachesTheMainScreen) {
    FirstRun();
    disk.Fill();
    LaunchOnDisk();
    ASSERT_TRUE(AgreeAndStart());
    ASSERT_TRUE(RunUntil([] { return Login() != nullptr; }, 10.0));
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 30.0));
    ASSERT_TRUE(PassRealName());
    Wait(PendingSaves::kRetrySeconds + 0.5);
    EXPECT_NE(UiMainPanel::Opened(), nullptr);
    EXPECT_EQ(SaveTipsShown(), 1);
    EXPECT_TRUE(PendingSaves::Current().Waiting());
}

// Which save file is cut in half before the second start.
struct Damage {
    const char* file;
    const char* logged;  // the start of a line the start logs about it
};

class DamagedSaveTest : public FullDiskTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, StartUsesTheDefaultsOfTheDamagedRecord) {
    FirstRun();
    // A second start: from now on the catalogue asks only for what is newer than its lists.
    LaunchOnDisk();
    ASSERT_TRUE(AgreeAndStart());
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 30.0));
    const std::size_t pictures = UiMainDataMgr::Instance().m_AllData.size();
    ASSERT_GT(pictures, 0u);
    EndLaunch();
    const fs::path file = dataDir / GetParam().file;
    ASSERT_TRUE(fs::exists(file)) << file;
    fs::resize_file(file, fs::file_size(file) / 2);

    LaunchOnDisk();
    ASSERT_TRUE(AgreeAndStart());
    ASSERT_TRUE(RunUntil([] { return Login() != nullptr; }, 10.0));
    if (Login()->PanelState() == GlobalEnum::LoginPanelState::WeChat) {
        TapWeChatLogin();  // a fresh user record has no token: the player logs in again
    }
    ASSERT_TRUE(RunUntil([] { return UiMainPanel::Opened() != nullptr; }, 30.0));
    bool logged = false;
    for (const LogLine& line : log->lines()) {
        logged |= line.text.find(GetParam().logged) != std::string::npos;
    }
    EXPECT_TRUE(logged) << GetParam().logged;
    EXPECT_EQ(UiMainDataMgr::Instance().m_AllData.size(), pictures) << "the whole catalogue";
    EXPECT_TRUE(fs::exists(file.string() + ".bad")) << "the damaged file is kept aside";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveTest,
                         ::testing::Values(Damage{"gamedb/db_userdata.dat", "initUser Error:"},
                                           Damage{"gamedb/db_All_Item.dat",
                                                  "saved list All_Item unreadable"},
                                           Damage{"prefs.json", "prefs.json: not a JSON object"}),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             const std::string name = fs::path(param.param.file).stem().string();
                             return name == "prefs"         ? std::string("Prefs")
                                    : name == "db_userdata" ? std::string("UserData")
                                                            : std::string("Catalogue");
                         });

}  // namespace
