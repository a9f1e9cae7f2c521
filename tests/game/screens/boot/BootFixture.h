#pragma once
// Launches of the whole game on the headless host against the sandbox backend in-process on a
// loopback port: the consent screen, the splash, the login with scripted WeChat answers, the
// main panel and the coloring scene. The data directory and the preferences file live in a
// temporary folder shared by the launches of one test, so a second launch is a returning player.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "apps/sandbox/Clock.h"
#include "apps/sandbox/IdentityNumber.h"
#include "apps/sandbox/Server.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/account/certification/CertificationPanel.h"
#include "game/analytics/CAnalytics.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "game/screens/boot/BootScenes.h"
#include "game/screens/boot/LoginPanel.h"
#include "game/screens/boot/TovikLoading.h"
#include "game/screens/boot/gameRoot.h"
#include "game/screens/hud/RewardHud.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/ui/PanelViewLoader.h"
#include "game/ui/UIEvent.h"
#include "game/ui/UIManager.h"
#include "platform/analytics/AnalyticsSinks.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/egl/HeadlessGraphics.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/hostbridge/ScriptedHostBridge.h"
#include "platform/image/ImageCodecs.h"
#include "platform/posix/FilePrefs.h"
#include "platform/posix/PosixFiles.h"

// Login failures as analytics sees them.
class LoginFailRecorder : public CAnalytics {
public:
    std::vector<std::string>* failures = nullptr;
    void OnLoginFail(const std::string& reason) override { failures->push_back(reason); }
};

class BootTest : public ::testing::Test {
protected:
    BootTest() {
        m_dir = std::filesystem::temp_directory_path() /
                ("boot_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
        options.threads = 4;
        options.clock = sandboxClock.AsClock();
        server = std::make_unique<sandbox::Server>(options);
        server->Start(0);
    }
    ~BootTest() override {
        EndLaunch();
        server->Stop();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // A new World on a new host, with the game's services installed and the consent scene
    // queued. `beforeScenes` runs after the services are installed, before the first frame.
    void Launch(const std::function<void()>& beforeScenes = {}) {
        EndLaunch();
        world = std::make_unique<engine::World>();
        host = std::make_unique<platform::HeadlessHost>(engine::Engine::Current());
        engine::RenderSystem::Current().SetRenderer(&graphics.GetRenderer());
        engine::RenderSystem::Current().SetScreenSize(host->fakeDevice().width,
                                                      host->fakeDevice().height);
        engine::AppPaths::Current().dataDirectory = m_dir.string();
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        log = std::make_unique<LogCapture>();
        StoreBackend::InstallFiles(std::make_unique<platform::PosixFiles>());
        StoreBackend::InstallPrefs(std::make_unique<platform::FilePrefs>(
            (m_dir / "prefs.json").string(), std::make_unique<platform::PosixFiles>()));
        DeploymentSettings::Current() = server->ClientSettings(DeploymentSettings::Current());
        const DeploymentSettings& settings = DeploymentSettings::Current();
        globalData::formalUrl() = settings.formalUrl;
        globalData::briselResUrl() = settings.briselResUrl;
        globalData::MobDNAUrlHead() = settings.MobDNAUrlHead;
        globalData::resUrl() = settings.resUrl;
        client = std::make_unique<platform::CurlHttpClient>();
        CWebRequest::InstallHttpClient(client.get(), &codec);
        engine::AssetStore::Current().SetImageCodec(&codec);
        PictureLoader::Install(client.get(), &codec);
        CSaveImage::SetCodec(&codec);
        PanelViewLoader::LoadPalette();
        CAnalytics::SetSink(&analytics);
        auto recorder = std::make_unique<LoginFailRecorder>();
        recorder->failures = &loginFailures;
        CAnalytics::Install(std::move(recorder));

        bridge = std::make_unique<platform::ScriptedHostBridge>(host->hostActivity());
        bridge->approvedCode = "tester";
        // The boot's own HUD hooks are put in first, so this stand-in stays.
        AttachRewardHudHooks();
        if (!realHud) {
            GameScreenSeams::Current().OpenRewardHud = [] {
                EventManager::OnQueueOpenOtherPanel().BroadCastEvent();
            };
        }
        if (beforeScenes) {
            beforeScenes();
        }
        BootScenes::Register(&codec);
        BootScenes::LoadFirst();
    }

    // Quits like the OS would and tears the World down.
    void EndLaunch() {
        if (!world) {
            return;
        }
        host->Quit();
        host->RunFrames(1);
        StoreBackend::Prefs().Save();
        if (PaintRoot* paint = PaintRoot::Instance()) {
            paint->Clear();
        }
        DropLaunch();
    }

    // The process dies: no quit and no clearing of the scene, so only what the game saved on
    // its own is on the disk. The preferences file is kept as the host last wrote it.
    void KillLaunch() {
        if (!world) {
            return;
        }
        StoreBackend::Prefs().Save();
        DropLaunch();
    }

    void DropLaunch() {
        CWebRequest::InstallHttpClient(nullptr);
        CAnalytics::SetSink(nullptr);
        engine::RenderSystem::Current().SetRenderer(nullptr);
        bridge.reset();
        log.reset();
        host.reset();
        world.reset();
        client.reset();
    }

    static double Now() { return engine::Time::Current().time; }

    // Runs frames until `done` holds or `seconds` of virtual time passed.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = Now() + seconds;
        while (Now() < end) {
            if (done()) {
                return true;
            }
            host->RunFrames(1);
            bridge->Pump();
            if (client->pending() > 0) {
                // Give the loopback server real time: on a loaded machine (two cores, the
                // sanitizer build) the virtual clock must not run past the game's time-outs
                // before the answers can arrive. The wait ends at the first socket activity.
                client->WaitForActivity(250);
            }
        }
        return done();
    }
    void Wait(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    static TovikLoading* Consent() {
        for (engine::Node* root : engine::Engine::Current().scenes().allRoots()) {
            if (auto* found = root->GetComponentInChildren<TovikLoading>()) {
                return found;
            }
        }
        return nullptr;
    }
    // The root of the main scene, once that scene is loaded (Instance() would make one).
    static gameRoot* Root() {
        for (engine::Node* root : engine::Engine::Current().scenes().allRoots()) {
            if (auto* found = root->GetComponentInChildren<gameRoot>()) {
                return found;
            }
        }
        return nullptr;
    }
    // The picture on the game screen once it is being painted, or null.
    static PaintRoot* Painting() {
        PaintRoot* paint = PaintRoot::Instance();
        return paint && paint->isShowPaint && paint->CurItemData ? paint : nullptr;
    }
    static LoginPanel* Login() {
        UIManager* ui = UIManager::Instance();
        LoginPanel* panel = ui ? ui->GetPanel<LoginPanel>() : nullptr;
        return panel && panel->isOpen() ? panel : nullptr;
    }

    // The agreement box's tick as it would be drawn: its graphic enabled on an active node.
    static bool AgreeMarkShown(TovikLoading* consent) {
        const engine::ui::Graphic* mark = consent->agreeToggle->graphic.Get();
        return mark && mark->enabled() && mark->node()->activeInHierarchy();
    }

    // Consent given and start tapped; true once the consent scene has gone.
    bool AgreeAndStart() {
        if (!RunUntil([] { return Consent() && Consent()->BeganBtn; }, 1.0)) {
            return false;
        }
        Wait(0.1);  // the screen binds its buttons when it starts
        TovikLoading* consent = Consent();
        consent->BeganBtn->Click();
        EXPECT_TRUE(consent->objYS->activeSelf()) << "not agreed yet: the dialog opens";
        consent->YesAgreeBtn->Click();
        EXPECT_TRUE(consent->IsLogin);
        EXPECT_TRUE(AgreeMarkShown(consent)) << "agreeing in the dialog ticks the box";
        EXPECT_FALSE(consent->objYS->activeSelf());
        consent->BeganBtn->Click();
        return RunUntil([] { return Consent() == nullptr; }, 0.5);
    }

    // From the consent screen to the open login panel.
    bool ReachLogin() {
        return AgreeAndStart() && RunUntil([] { return Login() != nullptr; }, 10.0);
    }

    // The WeChat login of the open panel, agreement ticked first.
    void TapWeChatLogin() {
        LoginPanel* login = Login();
        if (!login->m_Ctrl.AgreementCheck->activeSelf()) {
            login->m_Ctrl.LoginAgreementBtn->Click();
        }
        login->m_Ctrl.LoginBtn->Click();
    }

    // The open certification panel, or null.
    // The panel of type T while it is on screen, or null.
    template <typename T>
    static T* Shown() {
        UIManager* ui = UIManager::Instance();
        T* panel = ui ? ui->GetPanel<T>() : nullptr;
        return panel && panel->gameObject() && panel->gameObject()->activeSelf() ? panel : nullptr;
    }

    static CertificationPanel* Certification() { return Shown<CertificationPanel>(); }

    // A tap on a panel's widget, as its pointer handlers see it.
    static void Tap(engine::Node* widget) {
        PointerEventData data;
        UIEvent::Get(widget)->OnPointerEvent(PointerEventKind::Click, data);
    }

    // The open prop gift, or null.
    static GetPropsPanel* PropsGift() { return Shown<GetPropsPanel>(); }
    static void TapPropsOk() {
        auto* ctrl = dynamic_cast<GetPropsPanelCtrl*>(PropsGift()->mCtrlBase.Get());
        ASSERT_NE(ctrl, nullptr);
        Tap(ctrl->OkBtn->node());
    }

    // A well-formed identity number for a birth date "yyyyMMdd" (the sandbox checks the last
    // character).
    static std::string IdentityNumber(const std::string& birth) {
        const std::string first17 = "110101" + birth + "123";
        return first17 + sandbox::IdentityCheckCharacter(first17);
    }

    // Fills in the real-name form of the open panel and submits it.
    void SubmitRealName(const std::string& name, const std::string& card) {
        CertificationPanel* panel = Certification();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->mode(), GlobalEnum::AuditVerificationType::RealName);
        auto* ctrl = dynamic_cast<CertificationPanelCtrl*>(panel->mCtrlBase.Get());
        ASSERT_NE(ctrl, nullptr);
        ctrl->nameInput->SetText(name);
        ctrl->cardInput->SetText(card);
        Tap(ctrl->bindBtn->node());
    }

    // The start-up real-name check passed as an adult; true once the panel has closed.
    bool PassRealName() {
        if (!RunUntil([] { return Certification() != nullptr; }, 5.0)) {
            return false;
        }
        SubmitRealName("测试", IdentityNumber("19900101"));
        return RunUntil([] { return Certification() == nullptr; }, 5.0);
    }

    // Moves the sandbox's clock, and so the game's server date, to a local time of this
    // machine (the game reads the server's date in local time).
    void SetServerLocalTime(int year, int month, int day, int hour, int minute) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        const sandbox::TimePoint target =
            std::chrono::system_clock::from_time_t(std::mktime(&local));
        sandboxClock.Advance(
            std::chrono::duration_cast<std::chrono::seconds>(target - sandboxClock.Now()));
    }

    bool TextTipShown(const std::string& text) const {
        for (const NetTip& tip : NetTips::Shown()) {
            if (tip.text == text) {
                return true;
            }
        }
        return false;
    }

    // The reward HUD itself over the main and game screens, instead of a stand-in that only
    // runs the start-up queue.
    bool realHud = false;
    // The server's now; it stands still unless a test moves it.
    sandbox::ManualClock sandboxClock{std::chrono::system_clock::now()};
    std::unique_ptr<sandbox::Server> server;
    platform::HeadlessGraphics graphics{true};
    platform::StdImageCodec codec;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::HeadlessHost> host;
    std::unique_ptr<platform::CurlHttpClient> client;
    std::unique_ptr<platform::ScriptedHostBridge> bridge;
    std::unique_ptr<LogCapture> log;
    platform::RecordingAnalyticsSink analytics;
    std::vector<std::string> loginFailures;

private:
    std::filesystem::path m_dir;
};
