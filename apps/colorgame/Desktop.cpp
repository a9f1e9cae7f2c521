#include "apps/colorgame/Desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/colorgame/AppShared.h"
#include "apps/colorgame/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/ViewTemplate.h"
#include "game/framework/utils/Log.h"
#include "game/ui/UIManager.h"
#include "platform/posix/TerminationSignal.h"
#include "platform/sdl/DisplayProbe.h"
#include "platform/sdl/SdlPlatform.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// A display that has not answered by then is taken as absent.
constexpr double kDisplayTimeoutSeconds = 5.0;
// A new screen is captured once it has stayed the same this long, so that it has loaded and
// its opening animation has ended.
constexpr int kSettleFrames = 45;

void Say(const std::string& text) {
    std::printf("colorgame: %s\n", text.c_str());
    std::fflush(stdout);
}

// The panel manager if the game made one. Not UIManager::Instance(): looking must not make one
// in a scene that is about to go, which would leave the game without it.
const UIManager* FindUIManager() {
    for (engine::Node* root : engine::Engine::Current().scenes().allRoots()) {
        if (const UIManager* found = root->GetComponentInChildren<UIManager>()) {
            return found;
        }
    }
    return nullptr;
}

// What is on screen, as a file name part: the loaded scenes and the topmost open panel.
std::string ScreenName() {
    std::string name;
    for (const engine::Scene* scene : engine::Engine::Current().scenes().loadedScenes()) {
        if (scene->name() != engine::SceneManager::kPersistentSceneName) {
            name += (name.empty() ? "" : "+") + scene->name();
        }
    }
    if (const UIManager* ui = FindUIManager()) {
        if (const UIBasePanel* top = ui->GetTopPanel()) {
            name += "-" + top->mUiname;
        }
    }
    std::replace_if(
        name.begin(), name.end(),
        [](char c) {
            return !(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' ||
                     c == '_');
        },
        '_');
    return name.empty() ? "empty" : name;
}

// Writes DIR/NN-<screen>.png for every screen that settles.
class ScreenRecorder {
public:
    explicit ScreenRecorder(std::string folder) : m_folder(std::move(folder)) {
        if (!m_folder.empty()) {
            fs::create_directories(m_folder);
        }
    }

    // After a frame was drawn, before it is shown.
    void AfterFrame() {
        if (m_folder.empty()) {
            return;
        }
        const std::string name = ScreenName();
        if (name != m_current) {
            m_current = name;
            m_stable = 0;
            return;
        }
        if (++m_stable == kSettleFrames && name != m_written) {
            Write(name);
        }
    }

    // At the end: a screen that had no time to settle is captured as it is.
    void Finish() {
        if (!m_folder.empty() && !m_current.empty() && m_current != m_written &&
            m_stable < kSettleFrames) {
            Write(m_current);
        }
    }

private:
    void Write(const std::string& name) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++m_count);
        const std::string path = (fs::path(m_folder) / (prefix + name + ".png")).string();
        if (appshared::WriteOpaquePng(engine::RenderSystem::Current().ReadScreen(), path)) {
            Say("wrote " + path);
        } else {
            std::fprintf(stderr, "colorgame: cannot write %s\n", path.c_str());
        }
        m_written = name;
    }

    std::string m_folder;
    std::string m_current;
    std::string m_written;
    int m_stable = 0;
    int m_count = 0;
};

int Play(const Options& options, platform::SdlPlatform& host, platform::SdlHostBridge& bridge) {
    engine::Engine& engine = engine::Engine::Current();
    engine::RenderSystem& render = engine::RenderSystem::Current();
    colorgame::GameSession session(Say);
    bridge.approvedCode = session.accountCode();
    session.LoadBootScenes();

    ScreenRecorder recorder(options.screenshots);
    int frame = 0;
    while (host.running()) {
        host.PumpEvents();
        if (!host.running()) {
            break;
        }
        render.SetScreenSize(std::max(1, host.window().drawableWidth()),
                             std::max(1, host.window().drawableHeight()));
        engine.loop().Frame();
        recorder.AfterFrame();
        host.EndFrame();
        if (options.frames > 0 && ++frame >= options.frames) {
            break;
        }
        host.IdleWhileMinimised(0.1);
    }
    recorder.Finish();
    host.Quit();  // the game saves when it hears of the quit
    session.Shutdown([&engine] { engine.loop().Frame(); });
    Say("saved; goodbye");
    return 0;
}

}  // namespace

int Run(const Options& options) {
    const platform::DisplayProbe probe = platform::ProbeDisplay(kDisplayTimeoutSeconds);
    if (!probe.answers) {
        std::fprintf(stderr, "colorgame: %s\n", probe.reason.c_str());
        return kNoWindow;
    }
    std::unique_ptr<appshared::Fonts> fonts = appshared::LoadFonts();
    platform::TerminationSignal termination;
    int status = 1;
    engine::World world;
    GameLog::Current().echoToStdout = false;
    platform::SdlHostBridge bridge;
    std::unique_ptr<platform::SdlPlatform> host;
    try {
        platform::SdlPlatform::Options hostOptions;
        hostOptions.bridge = &bridge;
        hostOptions.audioRoot = (fs::path(engine::ui::AssetsDirectory()) / "audio").string();
        host = std::make_unique<platform::SdlPlatform>(engine::Engine::Current(), hostOptions);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colorgame: no window: %s\n", error.what());
        return kNoWindow;
    }
    host->stopWhen = [&termination] { return termination.raised(); };
    engine::RenderSystem& render = engine::RenderSystem::Current();
    render.SetRenderer(host->renderer());
    render.SetScreenSize(std::max(1, host->window().drawableWidth()),
                         std::max(1, host->window().drawableHeight()));
    if (fonts->font) {
        engine::TextSystem::Current().SetBackend(fonts->font.get(), &fonts->breaker);
    }
    try {
        status = Play(options, *host, bridge);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colorgame: %s\n", error.what());
        status = 1;
    }
    render.SetRenderer(nullptr);
    host.reset();
    return status;
}

int RunFromCommandLine(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--screenshots" && i + 1 < argc) {
            options.screenshots = argv[++i];
        } else {
            return -1;  // another mode's command line
        }
    }
    return Run(options);
}

}  // namespace desktop
