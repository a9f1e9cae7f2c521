#pragma once
// What the autoplay's steps share: the step line, the frame runner on the virtual clock, and
// finding and tapping the game's panels as a player would.

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/ui/UIEvent.h"
#include "game/ui/UIManager.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/hostbridge/ScriptedHostBridge.h"

namespace autoplay {

inline void Step(const std::string& text) {
    const engine::World* world = engine::World::TryCurrent();
    const engine::Time* time = world ? world->FindService<engine::Time>() : nullptr;
    std::printf("[%7.2f s] %s\n", time ? time->time : 0.0, text.c_str());
    std::fflush(stdout);
}

inline bool Fail(const std::string& text) {
    Step("FAILED: " + text);
    return false;
}

// Thrown out of the steps when SIGTERM / SIGINT arrived: the run then saves and ends.
struct Stopped {};

class Runner {
public:
    Runner(platform::HeadlessHost& host, platform::CurlHttpClient& client,
           platform::ScriptedHostBridge& bridge, std::function<bool()> stopRequested)
        : m_host(host),
          m_client(client),
          m_bridge(bridge),
          m_stopRequested(std::move(stopRequested)) {}

    // Runs frames until `done` holds or `seconds` of game time have passed. Throws Stopped
    // the first time a stop was asked for; frames run on afterwards, for the save.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine::Time::Current().time + seconds;
        while (engine::Time::Current().time < end) {
            if (!m_stopped && m_stopRequested()) {
                m_stopped = true;
                throw Stopped{};
            }
            if (done()) {
                return true;
            }
            m_host.RunFrames(1);
            if (m_afterFrame) {
                m_afterFrame();
            }
            m_bridge.Pump();
            if (m_client.pending() > 0) {
                m_client.WaitForActivity(2);
            }
        }
        return done();
    }
    // Heard after every frame the steps run (the screen recorder).
    void SetAfterFrame(std::function<void()> afterFrame) { m_afterFrame = std::move(afterFrame); }
    void Wait(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // Runs until no request is on its way and a few frames more, for the answers' own requests.
    bool Settle(double seconds) {
        for (int round = 0; round < 3; ++round) {
            if (!RunUntil([this] { return m_client.pending() == 0; }, seconds)) {
                return false;
            }
            Wait(0.1);
        }
        return true;
    }

private:
    platform::HeadlessHost& m_host;
    platform::CurlHttpClient& m_client;
    platform::ScriptedHostBridge& m_bridge;
    std::function<bool()> m_stopRequested;
    std::function<void()> m_afterFrame;
    bool m_stopped = false;
};

template <typename T>
T* Find() {
    for (engine::Node* root : engine::Engine::Current().scenes().allRoots()) {
        if (T* found = root->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* OpenPanel() {
    UIManager* ui = UIManager::Instance();
    T* panel = ui ? ui->GetPanel<T>() : nullptr;
    return panel && panel->gameObject() && panel->gameObject()->activeSelf() ? panel : nullptr;
}

// A tap on a panel's widget, as its pointer handlers see it.
inline void Tap(engine::Node* widget) {
    PointerEventData data;
    UIEvent::Get(widget)->OnPointerEvent(PointerEventKind::Click, data);
}

// Today's gift of automatic-colouring props, taken if it opens within `seconds`.
inline void TakeTodaysGift(Runner& run, double seconds) {
    if (!run.RunUntil([] { return OpenPanel<GetPropsPanel>() != nullptr; }, seconds)) {
        return;
    }
    if (auto* gift =
            dynamic_cast<GetPropsPanelCtrl*>(OpenPanel<GetPropsPanel>()->mCtrlBase.Get())) {
        Tap(gift->OkBtn->node());
        Step("today's gift of automatic-colouring props taken");
    }
}

}  // namespace autoplay
