#include "apps/colorgame/modes/Desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/colorgame/host/AdBreakNetwork.h"
#include "apps/colorgame/host/AppHost.h"
#include "apps/colorgame/session/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/framework/utils/Log.h"
#include "game/ui/UIManager.h"
#include "platform/sdl/SdlHostBridge.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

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
    ScreenRecorder(colorgame::AppHost& host, std::string folder)
        : m_host(host), m_folder(std::move(folder)) {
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
        if (m_host.WriteScreen(path, true)) {
            Say("wrote " + path);
        } else {
            std::fprintf(stderr, "colorgame: cannot write %s\n", path.c_str());
        }
        m_written = name;
    }

    colorgame::AppHost& m_host;
    std::string m_folder;
    std::string m_current;
    std::string m_written;
    int m_stable = 0;
    int m_count = 0;
};

int Play(const Options& options, colorgame::AppHost& host, platform::SdlHostBridge& bridge) {
    colorgame::GameSession session(Say);
    bridge.approvedCode = session.accountCode();
    // Rewarded videos are ad breaks drawn over the game; the sandbox signs their impressions.
    colorgame::AdBreakNetwork ads(&session.impressions(), options.adSeconds);
    const AdNetworkInstall adInstall(ads);
    session.LoadBootScenes();

    ScreenRecorder recorder(host, options.screenshots);
    Say("mouse: click to tap, drag to pan or scroll, wheel to zoom about the pointer (or scroll a "
        "list), ctrl-drag up / down to zoom in / out");
    host.Run(options.frames, [&recorder] { recorder.AfterFrame(); });
    recorder.Finish();
    host.Quit();  // the game saves when it hears of the quit
    session.Shutdown([&host] { host.engine().RunFrame(); });
    Say("saved; goodbye");
    return 0;
}

}  // namespace

int Run(const Options& options) {
    platform::SdlHostBridge bridge;
    std::unique_ptr<colorgame::AppHost> host;
    try {
        colorgame::AppHost::Options hostOptions;
        hostOptions.bridge = &bridge;
        host = std::make_unique<colorgame::AppHost>(hostOptions);
    } catch (const colorgame::NoWindow& error) {
        std::fprintf(stderr, "colorgame: %s\n", error.what());
        return kNoWindow;
    }
    GameLog::Current().echoToStdout = false;
    return Play(options, *host, bridge);
}

}  // namespace desktop
