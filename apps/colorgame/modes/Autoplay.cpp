/*
 * Plays the game without a window, from the consent screen through login, pop-ups and painting to
 * the economy steps, by operating its real panels. Each stage waits with RunUntil for the state it
 * needs, acts, and reports through Step or Fail; a false result keeps the later stages from
 * running. Play sets up session, ads, bridge and recorder, runs the stages in order and always
 * saves afterwards unless an unexpected exception leaves it. Run owns the host around it and turns
 * the result into the exit status.
 */
#include "apps/colorgame/modes/Autoplay.h"

#include "apps/colorgame/modes/AutoplayEconomy.h"
#include "apps/colorgame/modes/AutoplaySteps.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "apps/colorgame/host/AppHost.h"
#include "apps/colorgame/modes/ScreenRecorder.h"
#include "apps/colorgame/session/GameSession.h"
#include "apps/sandbox/IdentityNumber.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/account/certification/CertificationPanel.h"
#include "game/account/tips/CommonTipsPanel.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/utils/Log.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/UserData.h"
#include "game/screens/boot/LoginPanel.h"
#include "game/screens/boot/TovikLoading.h"
#include "game/screens/boot/gameRoot.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/ui/UIEvent.h"
#include "game/ui/UIManager.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "platform/hostbridge/ScriptedHostBridge.h"

namespace autoplay {
namespace {

namespace fs = std::filesystem;

// A panel that exists but is closed counts as no panel, so waiting on this waits for it to open.
LoginPanel* Login() {
    UIManager* ui = UIManager::Instance();
    LoginPanel* panel = ui ? ui->GetPanel<LoginPanel>() : nullptr;
    return panel && panel->isOpen() ? panel : nullptr;
}

// Unlike Login this does not check that the panel is open; PaintOne tests the active state of its
// object itself.
PicShowPanel* Viewer() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->GetPanel<PicShowPanel>() : nullptr;
}

bool PlayConsent(Runner& run) {
    if (!run.RunUntil([] { return Find<TovikLoading>() != nullptr; }, 2.0)) {
        return Fail("the consent screen did not appear");
    }
    TovikLoading* consent = Find<TovikLoading>();
    run.Wait(0.1);  // the consent screen binds its buttons when it starts
    if (!consent->BeganBtn) {
        return Fail("the consent screen has no view");
    }
    // The button is clicked twice in this stage: here it only brings up the agreement dialog, and
    // after the agreement the click further down starts the loading.
    consent->BeganBtn->Click();  // not agreed yet: the dialog opens
    consent->YesAgreeBtn->Click();
    Step(std::string("consent: privacy policy and terms accepted (box ticked: ") +
         (consent->IsLogin ? "yes" : "no") + "), start tapped");
    consent->BeganBtn->Click();
    // Engine time runs on the headless host's virtual clock, so the reported duration is game time
    // and not the time the machine took.
    const double before = engine::Time::Current().time;
    if (!run.RunUntil([] { return Find<gameRoot>() != nullptr; }, 5.0)) {
        return Fail("the splash did not load the main scene");
    }
    char line[96];
    std::snprintf(line, sizeof line, "splash: the main scene loaded %.2f s after start",
                  engine::Time::Current().time - before);
    Step(line);
    return true;
}

bool PlayLogin(Runner& run) {
    if (!run.RunUntil([] { return Login() != nullptr; }, 20.0)) {
        return Fail("no configuration: the login panel never opened (the splash stays)");
    }
    LoginPanel* login = Login();
    Step("configuration loaded; login panel open");
    using State = GlobalEnum::LoginPanelState;
    // The panel's state tells which login the game offers. A player in neither of the two button
    // states needs no click, and the wait below covers all three paths.
    if (login->PanelState() == State::WeChat) {
        // The box is clicked only while its check mark is inactive, so an agreement already given
        // is left as it is.
        if (!login->m_Ctrl.AgreementCheck->activeSelf()) {
            login->m_Ctrl.LoginAgreementBtn->Click();
        }
        login->m_Ctrl.LoginBtn->Click();
        Step("login: new player, WeChat login tapped; the host approves the authorisation");
    } else if (login->PanelState() == State::OnCheck) {
        if (!login->m_Ctrl.OneCheckAgreementCheck->activeSelf()) {
            login->m_Ctrl.OneCheckAgreementBtn->Click();
        }
        login->m_Ctrl.OneCheckLoginBtn->Click();
        Step("login: checked player, one-tap login tapped");
    } else {
        Step("login: known player, loading the records");
    }
    // Starting at -1 makes the first look print even at 0.00. After that a line needs a gain of
    // 0.25: 0.00 is printed, 0.10 is not, 0.30 is, and the next comes at 0.55 or above.
    float shown = -1.0f;
    const bool opened = run.RunUntil(
        [&shown] {
            // Looked up anew on each check, since the login panel may close before the main panel
            // is open.
            LoginPanel* panel = Login();
            if (panel && panel->loging >= shown + 0.25f) {
                shown = panel->loging;
                char line[64];
                std::snprintf(line, sizeof line, "login: progress bar at %.2f", shown);
                Step(line);
            }
            return UiMainPanel::Opened() != nullptr;
        },
        30.0);
    if (!opened) {
        return Fail("the main panel did not open after the login");
    }
    const NetworkManager& net = NetworkManager::Instance();
    Step("login complete (" + std::to_string(net.startUpAnswers) +
         " start-up answers); main panel open");
    return true;
}

// A sample adult's identity number that the real-name check service accepts (the last
// character is the check character of the first 17).
std::string SampleIdentityNumber() {
    const std::string first17 = "11010119900307123";
    return first17 + sandbox::IdentityCheckCharacter(first17);
}

// The start-up pop-ups in front of the game screen: the real-name check at every start and,
// on later days, the prop gift.
bool PlayStartUpPopUps(Runner& run) {
    if (!run.RunUntil([] { return OpenPanel<CertificationPanel>() != nullptr; }, 10.0)) {
        return Fail("the real-name check did not open");
    }
    CertificationPanel* check = OpenPanel<CertificationPanel>();
    // The panel stores its view as a base type; a missing view or one of another type gives null
    // here.
    auto* form = dynamic_cast<CertificationPanelCtrl*>(check->mCtrlBase.Get());
    if (!form) {
        return Fail("the real-name check has no view");
    }
    form->nameInput->SetText("测试玩家");
    form->cardInput->SetText(SampleIdentityNumber());
    Tap(form->bindBtn->node());
    Step("real-name check: a sample adult's name and identity number submitted");
    // The panel closing is the sign of admission. If the wait runs out, the panel is still open,
    // so its mode can be read to tell a refusal (ExitGame) from a missing answer.
    if (!run.RunUntil([] { return OpenPanel<CertificationPanel>() == nullptr; }, 10.0)) {
        return Fail(check->mode() == GlobalEnum::AuditVerificationType::ExitGame
                        ? "the real-name check did not admit the player"
                        : "the real-name check did not answer");
    }
    Step("real-name check: admitted");
    TakeTodaysGift(run, 1.0);
    // Painting taps the middle of the screen, so a notice left in front of it is reported here and
    // not later as a picture that never finishes.
    if (OpenPanel<CommonTipsPanel>() != nullptr) {
        return Fail("a notice is open in front of the game screen (is the account blocked?)");
    }
    return true;
}

// Gives the paint root only when painting is shown and a picture is set, so callers may use
// CurItemData without a check.
PaintRoot* Painting() {
    PaintRoot* paint = PaintRoot::Instance();
    return paint && paint->isShowPaint && paint->CurItemData ? paint : nullptr;
}

bool PaintOne(Runner& run, platform::HeadlessHost& host, int index) {
    if (!run.RunUntil([] { return Painting() != nullptr; }, 30.0)) {
        return Fail("no picture started on the game screen");
    }
    // The item is held directly because Painting() can turn null once the picture is done, while
    // the loop and the checks below still need its state.
    MainItemData* item = Painting()->CurItemData;
    Step("picture " + std::to_string(index) + ": '" + item->Code() + "' loaded, " +
         std::to_string(Painting()->paintDictByNo.size()) + " blocks");
    int taps = 0;
    const engine::Vector2 centre{static_cast<float>(host.fakeDevice().width) / 2.0f,
                                 static_cast<float>(host.fakeDevice().height) / 2.0f};
    // The limit ends a picture that makes no progress: 400 taps with 0.25 s each are about 100 s
    // of game time.
    while (item->State() != GlobalEnum::MainItemState::Complete && taps < 400) {
        host.touches().Tap({centre.x, centre.y}, 0.05);
        run.Wait(0.25);
        ++taps;
        if (taps % 5 == 0) {
            char line[96];
            std::snprintf(line, sizeof line, "picture %d: %d taps, %.0f%% painted", index, taps,
                          static_cast<double>(item->Prog()));
            Step(line);
        }
    }
    // The loop also ends at the tap limit, so the state decides which of the two happened.
    if (item->State() != GlobalEnum::MainItemState::Complete) {
        return Fail("the picture was not finished after " + std::to_string(taps) + " taps");
    }
    Step("picture " + std::to_string(index) + ": finished after " + std::to_string(taps) + " taps");
    if (!run.RunUntil(
            [] {
                PicShowPanel* viewer = Viewer();
                return viewer && viewer->gameObject() && viewer->gameObject()->activeSelf();
            },
            10.0)) {
        return Fail("the viewer did not open");
    }
    Step("viewer: the finished picture is shown and replayed");
    run.Wait(1.0);
    std::string snapshot = item->localSave();
    if (snapshot.rfind("file://", 0) == 0) {
        snapshot = snapshot.substr(7);  // the cache address of the loader
    }
    if (!fs::exists(snapshot)) {
        return Fail("no snapshot at " + snapshot);
    }
    Step("snapshot written: " + fs::absolute(snapshot).string());
    return true;
}

// The locals build on each other: the ads use the session's impressions, the install refers to the
// ads, and the runner to session and bridge. Reverse destruction takes the users away before what
// they use.
int Play(const Options& options, colorgame::AppHost& app, bool& stopped) {
    platform::HeadlessHost& host = app.headlessHost();
    colorgame::GameSession session(Step);
    // Every rewarded video is watched to the end, on the virtual clock, at the sandbox's eCPM.
    platform::ScriptedAdNetwork ads(host.virtualClock(), &session.impressions());
    // Short videos: each second of play costs seconds of software drawing without a GPU.
    ads.videoSeconds = 5.0;
    const AdNetworkInstall adInstall(ads);
    platform::ScriptedHostBridge bridge(host.hostActivity());
    // The bridge approves with the session's own account code, so the login is for the account
    // this session set up.
    bridge.approvedCode = session.accountCode();
    bridge.show = [](const std::string& text) { Step("host agreement dialog: " + text); };

    session.LoadBootScenes();
    Runner run(host, session.client(), bridge, [&app] { return app.stopRequested(); });
    colorgame::ScreenRecorder recorder(app, options.screenshots,
                                       [](const std::string& text) { Step(text); });
    run.SetAfterFrame([&recorder] { recorder.AfterFrame(); });

    bool ok = true;
    try {
        // The chain stops at the first stage that fails, since each stage starts from the screen
        // the one before it left.
        ok = PlayConsent(run) && PlayLogin(run) && PlayStartUpPopUps(run) && PlayNovicePacket(run);
        for (int i = 1; ok && i <= options.pictures; ++i) {
            ok = PaintOne(run, host, i);
            // The viewer is closed only between pictures. With 3 pictures that is after the first
            // and second; after the last it stays open for the economy steps.
            if (ok && i < options.pictures) {
                Viewer()->OnCloseBtnClick();
                run.Wait(2.0);
            }
        }
        ok = ok && PlayEconomy(run, session);
    } catch (const Stopped&) {
        // The exception skips the assignment to ok, which was still true for a stage to be
        // running. A stopped run therefore saves below and returns 0.
        stopped = true;
        Step("stopped by a signal: saving and shutting down");
    }
    recorder.Finish();
    // The hook refers to the local recorder, so it is removed once the recorder has finished and
    // before more frames run.
    run.SetAfterFrame(nullptr);
    host.Quit();  // the game saves when it hears of the quit
    run.Wait(0.5);
    // The lambda lets the shutdown run single frames, so that work tied to the frame loop can
    // still move on.
    session.Shutdown([&host] { host.RunFrames(1); });
    return ok ? 0 : 1;
}

}  // namespace

int Run(const Options& options) {
    if (!options.reason.empty()) {
        std::printf("%s\n", options.reason.c_str());
    }
    std::printf("colorgame autoplay: %d picture(s)\n", options.pictures);
    // Failure is assumed until Play returns a result.
    int status = 1;
    bool stopped = false;
    {
        colorgame::AppHost::Options hostOptions;
        hostOptions.headless = true;
        hostOptions.warnWithoutGpu = false;
        // Without this the host would not take the signals, and the stop check given to the runner
        // would never turn true.
        hostOptions.stopOnSignal = true;
        colorgame::AppHost host(hostOptions);
        GameLog::Current().echoToStdout = false;
        try {
            status = Play(options, host, stopped);
        } catch (const std::exception& error) {
            // An exception other than Stopped leaves Play before its saving steps and counts as a
            // failed run. The host is still taken down at the end of this block, before the
            // closing line is printed.
            Step(std::string("FAILED: ") + error.what());
            status = 1;
        }
    }
    // Failure takes precedence: if an error follows a stop signal, the run is reported as failed
    // and not as saved.
    std::printf(status != 0 ? "autoplay failed\n"
                : stopped   ? "autoplay stopped; saved\n"
                            : "autoplay finished\n");
    return status;
}

}  // namespace autoplay
