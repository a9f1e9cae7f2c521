#include "game/persistence/PendingSaves.h"

#include <utility>

#include "engine/core/World.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"

namespace {

using Color = GlobalEnum::DebugColor;

}  // namespace

PendingSaves& PendingSaves::Current() {
    return engine::World::Current().Service<PendingSaves>();
}

bool PendingSaves::Write(const std::string& path, std::string content) {
    const std::string file = Tools::ReplaceFileStart(path);
    platform::FileWrite written = StoreBackend::Files().WriteAtomically(file, content);
    if (!written.ok) {
        Tools::Debug(Color::Red, "文件写入失败:" + file + " Error:" + written.error);
        m_files[file] = std::move(content);
        Failed();
        return false;
    }
    m_files.erase(file);
    // The disk takes writes again: whatever waits goes with this one.
    if (Waiting() && !m_retrying) {
        Retry();
    }
    LandedIfDone();
    return true;
}

void PendingSaves::Forget(const std::string& path) {
    m_files.erase(Tools::ReplaceFileStart(path));
    LandedIfDone();
}

void PendingSaves::PrefsSaved(bool ok) {
    if (!ok) {
        Tools::Debug(Color::Red, "preferences not saved; their changes wait for a retry");
        m_prefsWaiting = true;
        Failed();
        return;
    }
    m_prefsWaiting = false;
    if (Waiting() && !m_retrying) {
        Retry();
    }
    LandedIfDone();
}

bool PendingSaves::Retry() {
    if (m_retrying || !Waiting()) {
        return !Waiting();
    }
    m_retrying = true;
    // A copy: each write changes the list. Every file is tried, so that one that keeps failing
    // for a reason of its own does not hold the others back.
    const std::map<std::string, std::string> files = m_files;
    for (const auto& [path, content] : files) {
        auto it = m_files.find(path);
        if (it == m_files.end() || it->second != content) {
            continue;  // forgotten or replaced meanwhile
        }
        Write(path, content);
    }
    if (m_prefsWaiting) {
        StoreBackend::Prefs().Save();
    }
    m_retrying = false;
    LandedIfDone();
    return !Waiting();
}

bool PendingSaves::Waiting(const std::string& path) const {
    return m_files.count(Tools::ReplaceFileStart(path)) != 0;
}

const std::string* PendingSaves::WaitingContent(const std::string& path) const {
    auto it = m_files.find(Tools::ReplaceFileStart(path));
    return it == m_files.end() ? nullptr : &it->second;
}

std::vector<std::string> PendingSaves::WaitingFiles() const {
    std::vector<std::string> paths;
    for (const auto& entry : m_files) {
        paths.push_back(entry.first);
    }
    return paths;
}

void PendingSaves::RetryTick() {
    Retry();
}

void PendingSaves::Failed() {
    StartTimer();
    if (m_told) {
        return;
    }
    m_told = true;
    EventManager::OnLocalSaveFailed().BroadCastEvent();
}

void PendingSaves::LandedIfDone() {
    if (Waiting() || m_retrying) {
        return;
    }
    StopTimer();
    if (m_told) {
        m_told = false;
        Tools::Debug(Color::Green, "local saves written again; nothing waits");
    }
}

void PendingSaves::StartTimer() {
    TimeMgr* timers = TimeMgr::Existing();
    const engine::Action tick = engine::Action::Bind<&PendingSaves::RetryTick>(this);
    // The scene's timers may be new since the last failure: the task is checked, not assumed.
    // Without them (no scene yet, or shutting down) the next save or retry has to do.
    if (timers && !timers->ContainsTask(tick)) {
        timers->AddTask(kRetrySeconds, true, tick);
    }
    m_timerOn = timers != nullptr;
}

void PendingSaves::StopTimer() {
    if (!m_timerOn) {
        return;
    }
    m_timerOn = false;
    if (TimeMgr* timers = TimeMgr::Existing()) {
        timers->RemoveTask(engine::Action::Bind<&PendingSaves::RetryTick>(this));
    }
}
