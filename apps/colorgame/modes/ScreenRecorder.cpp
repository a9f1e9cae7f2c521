#include "apps/colorgame/modes/ScreenRecorder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "apps/colorgame/host/AppHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/ui/UIManager.h"

namespace colorgame {
namespace {

namespace fs = std::filesystem;

// A new screen is captured once it has stayed the same this long, so that it has loaded and
// its opening animation has ended.
constexpr int kSettleFrames = 45;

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

}  // namespace

ScreenRecorder::ScreenRecorder(AppHost& host, std::string folder,
                               std::function<void(const std::string&)> say)
    : m_host(host), m_folder(std::move(folder)), m_say(std::move(say)) {
    if (!m_folder.empty()) {
        fs::create_directories(m_folder);
    }
}

std::string ScreenRecorder::ScreenName() {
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

void ScreenRecorder::AfterFrame() {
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

void ScreenRecorder::Finish() {
    if (!m_folder.empty() && !m_current.empty() && m_current != m_written &&
        m_stable < kSettleFrames) {
        Write(m_current);
    }
}

void ScreenRecorder::Write(const std::string& name) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", ++m_count);
    const std::string path = (fs::path(m_folder) / (prefix + name + ".png")).string();
    if (m_host.WriteScreen(path, true)) {
        if (m_say) {
            m_say("wrote " + path);
        }
    } else {
        std::fprintf(stderr, "colorgame: cannot write %s\n", path.c_str());
    }
    m_written = name;
}

}  // namespace colorgame
