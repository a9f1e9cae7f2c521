// The application root on its own: the camera fit, the host's result messages, the end
// positions, the start-up pop-up queue and the save guard.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/DB.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "game/screens/boot/BootSeams.h"
#include "game/screens/boot/gameRoot.h"
#include "game/screens/guide/GuidePanel.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/ui/UIManager.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/posix/PosixFiles.h"
#include "tests/support/DataDirectory.h"

namespace {

// Drives a gameRoot that has been woken but not started, through its public methods and events.
// The fixture's fakes for the start-up pop-ups write a word into `steps` and answer within the
// same call, so one raise of OnQueueOpenOtherPanel carries the queue on until it stops by itself.
// Queue tests set the player's state first, then call StartQueue and compare `steps`. Most of that
// state sits behind static accessors, outside the fixture.
class GameRootTest : public ::testing::Test {
protected:
    GameRootTest() {
        m_dir = test_support::FreshDataDirectory("gameroot_");
        // Installed before the root is added, because waking the root already makes the save
        // store.
        StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
        // Made directly, not started: no configuration download.
        root = engine::Node::Create("gameRoot")->AddComponent<gameRoot>();
        DB::Create().initDB();
        BootSeams& seams = BootSeams::Current();
        seams.OpenCertification = [this](GlobalEnum::AuditVerificationType, engine::Action ok,
                                         engine::Action) {
            steps.push_back("certification");
            ok();
        };
        seams.OpenPiggyBank = [this](engine::Action closed) {
            steps.push_back("piggy");
            closed();
        };
        seams.OpenDaily = [this](engine::Action closed) {
            steps.push_back("daily");
            closed();
        };
        seams.OpenGetProps = [this](int count, engine::Action closed) {
            steps.push_back("props" + std::to_string(count));
            closed();
        };
        blocked = EventManager::OnShowBlackUserPanel().Subscribe(
            engine::Action::Keyed(this, [this] { steps.push_back("blocked"); }));
    }
    ~GameRootTest() override {
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // The queue filled and attached as the root's start does.
    void StartQueue() {
        // Fill, attach, raise, in this order: a raise before the handler is attached would not
        // reach the root, and a raise on an empty queue detaches it.
        root->OnPanelQueueEnqueue();
        EventManager::OnQueueOpenOtherPanel().AddEventHandler(
            engine::Action::Bind<&gameRoot::OnQueueOpenOtherPanel>(root));
        EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
    }

    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    LogCapture log;
    gameRoot* root = nullptr;
    std::vector<std::string> steps;
    std::shared_ptr<IRelease> blocked;

private:
    std::filesystem::path m_dir;
};

// The root wakes first in the main scene: it makes the reward bridge, the local save store
// with its folder, and sets the language folder.
TEST(GameRootAwakeTest, WakingTheRootMakesTheSaveStore) {
    // Does without the fixture, which wakes a root of its own: the store would then exist before
    // the first check.
    engine::World world;
    platform::HeadlessHost host{engine::Engine::Current()};
    const std::filesystem::path dir = test_support::FreshDataDirectory("gameroot_awake_");
    StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
    EXPECT_EQ(DB::inst(), nullptr);
    globalData::lang() = "en";
    engine::Node::Create("gameRoot")->AddComponent<gameRoot>();
    EXPECT_NE(DB::inst(), nullptr);
    EXPECT_EQ(globalData::lang(), "zh");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "gamedb"));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The main panel's guide button goes through its hook; the woken root points it at the guide.
TEST_F(GameRootTest, TheGuideHookOpensTheGuidePanel) {
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetPanel<GuidePanel>(), nullptr);
    GameScreenSeams::Current().OpenGuidePanel();
    EXPECT_NE(ui->GetPanel<GuidePanel>(), nullptr);
}

// The expected angles lie on a line between two aspects and stay flat beyond them: 0.45 gives 60
// and 0.75 gives 44. 1080 / 1920 = 0.5625 is 0.375 of the way, so 60 - 16 * 0.375 = 54.
TEST_F(GameRootTest, FieldOfViewFollowsTheScreenAspect) {
    struct Case {
        float width, height, fov;
    };
    for (const Case c : {Case{1080, 2400, 60}, Case{1536, 2048, 44}, Case{1080, 1920, 54},
                         Case{2048, 1536, 44}, Case{720, 2400, 60}}) {
        EXPECT_NEAR(gameRoot::FieldOfViewFor(c.width / c.height), c.fov, 1e-4)
            << c.width << " x " << c.height;
    }
}

// A message is a status and a code split by one semicolon. The code is stored for status 0 with
// exactly two parts; a missing semicolon, a third part or another status leaves the old value. The
// empty code in "0;" is well formed and does overwrite it.
TEST_F(GameRootTest, HostResultsStoreTheCodeOnlyWhenWellFormed) {
    struct Case {
        const char* message;
        const char* code;  // PathConfig.code afterwards
    };
    for (const Case c :
         {Case{"0;wx-code-1", "wx-code-1"}, Case{"", "before"}, Case{"0wx-code-1", "before"},
          Case{"0;a;b", "before"}, Case{"-2;anything", "before"}, Case{"7;wx-code-1", "before"},
          Case{"0;", ""}}) {
        // Reset on each pass, or a code stored by one case could be taken for the result of the
        // next.
        PathConfig::code() = "before";
        root->weChatLogin(c.message);
        EXPECT_EQ(PathConfig::code(), c.code) << '"' << c.message << '"';
    }
    // The login code must stay out of the log, also when the message carrying it was rejected.
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("wx-code-1"), std::string::npos) << line.text;
    }
}

TEST_F(GameRootTest, EndPositionsKeepOneEntryPerScreen) {
    root->OnCloseEndPos();  // empty: nothing happens
    root->OnAddEndPos(GlobalEnum::AppEndPos::Reward);
    root->OnAddEndPos(GlobalEnum::AppEndPos::Signin);
    // The repeated entry is dropped and the first keeps its place.
    root->OnAddEndPos(GlobalEnum::AppEndPos::Reward);
    EXPECT_EQ(root->m_EndPosList, (std::vector<std::string>{"reward", "signin"}));
    root->OnCloseEndPosByName(GlobalEnum::AppEndPos::Reward);
    EXPECT_EQ(root->m_EndPosList, (std::vector<std::string>{"signin"}));
    root->OnCloseEndPos();
    EXPECT_TRUE(root->m_EndPosList.empty());
}

TEST_F(GameRootTest, QueueRunsEveryStepForAReturningPlayer) {
    PlayerDataMgr& players = PlayerDataMgr::Instance();
    players.IsGuide() = true;
    players.m_UserGameContentTwo.fristShowAdFree = 1;
    UserData::Instance()->loginnum = 3;
    StartQueue();
    EXPECT_EQ(steps, (std::vector<std::string>{"certification", "daily", "props4"}));
    EXPECT_TRUE(players.TodaySendAutoPop());
    steps.clear();
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();  // empty now: detached
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
    EXPECT_TRUE(steps.empty());
}

// With IsGuide false the queue stops after the certification and sets IsGuide itself, so it stops
// there once. The next raise goes on from that point without asking for the certification again.
TEST_F(GameRootTest, QueueStopsAtTheGuideOnceAndResumesOnTheNextRaise) {
    PlayerDataMgr& players = PlayerDataMgr::Instance();
    players.IsGuide() = false;
    StartQueue();
    EXPECT_EQ(steps, (std::vector<std::string>{"certification"}));
    EXPECT_TRUE(players.IsGuide());
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
    EXPECT_EQ(steps, (std::vector<std::string>{"certification", "props4"}));
}

TEST_F(GameRootTest, AnUncheckedCloseHoldsTheQueueAtTheCheckBehindTheGate) {
    PlayerDataMgr& players = PlayerDataMgr::Instance();
    players.IsGuide() = true;
    players.m_UserGameContentTwo.fristShowAdFree = 1;
    UserData::Instance()->loginnum = 3;
    // Answers are kept here instead of given at once, so the test plays the player. Each new form
    // replaces `passed` and `closed`, and each new gate replaces `back`.
    engine::Action passed, closed, back;
    bool gateShown = false;
    BootSeams& seams = BootSeams::Current();
    seams.OpenCertification = [&](GlobalEnum::AuditVerificationType, engine::Action ok,
                                  engine::Action cancel) {
        // The root must close the gate before it opens the form; the gate's two fakes keep this
        // flag.
        EXPECT_FALSE(gateShown) << "the form takes the gate's place";
        steps.push_back("certification");
        passed = std::move(ok);
        closed = std::move(cancel);
    };
    seams.OpenCertificationGate = [&](engine::Action toForm) {
        steps.push_back("gate");
        gateShown = true;
        back = std::move(toForm);
    };
    seams.CloseCertificationGate = [&] { gateShown = false; };
    using Steps = std::vector<std::string>;

    StartQueue();
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();  // the HUD again, form still up
    EXPECT_EQ(steps, (Steps{"certification"})) << "neither a second form nor a later step";
    closed();
    EXPECT_EQ(steps, (Steps{"certification", "gate"}));
    // A raise while the gate is up brings the form back, just as the gate's own callback does
    // further down.
    EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
    EXPECT_EQ(steps, (Steps{"certification", "gate", "certification"}));
    closed();
    back();
    EXPECT_EQ(steps, (Steps{"certification", "gate", "certification", "gate", "certification"}));
    // Passing needs no further raise: the queue runs straight on to its later steps.
    passed();
    EXPECT_EQ(steps, (Steps{"certification", "gate", "certification", "gate", "certification",
                            "daily", "props4"}));
    EXPECT_FALSE(gateShown);
}

TEST_F(GameRootTest, BlockedPlayerSeesOnlyTheNotice) {
    PathConfig::IsBlackListUser() = true;
    StartQueue();
    // Put back before the check, because the flag is static and would carry over into later tests.
    PathConfig::IsBlackListUser() = false;
    EXPECT_EQ(steps, (std::vector<std::string>{"blocked"}));
}

// `needsave` is the witness: Set raises it and a save that goes through clears it. Three refusals
// come first, each with a different condition unmet.
TEST_F(GameRootTest, SaveWaitsForTheStartUpAnswers) {
    NetworkManager& net = NetworkManager::Instance();
    UserData& user = *UserData::Instance();
    user.Set(&UserData::cid, 5);
    root->SaveData();  // no user id yet
    EXPECT_TRUE(user.needsave);
    UserInfoRecords info;
    info.invitationCode = "u1";
    PlayerDataMgr::Instance().m_UserInfoRecords.OnChangeUserInfoRecords(info);
    net.maxNum = 5;
    net.loadOkNum = net.startUpAnswers = 3;
    root->SaveData();
    EXPECT_TRUE(user.needsave) << "start-up answers still missing";
    // A returning player waits for one answer only; the records may not be among them.
    net.maxNum = 1;
    // The count is reached here, 1 of 1, and the save still waits, so `maxNum` alone does not
    // decide it.
    net.loadOkNum = net.startUpAnswers = 1;
    root->SaveData();
    EXPECT_TRUE(user.needsave) << "the player's records have not arrived yet";
    net.loadOkNum = net.startUpAnswers = 5;
    root->SaveData();
    EXPECT_FALSE(user.needsave);
}

}  // namespace
