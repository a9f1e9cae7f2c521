#pragma once
// A World for testing a panel over its real view template from assets/ui: the image codec for
// its sprites, preferences in memory, frames by hand on a clock of its own, taps as a player
// makes them, and the end positions the panels report. The game log is captured, not written
// to the user's data directory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/support/WidgetTap.h"

class RealViewTest : public ::testing::Test {
protected:
    using End = GlobalEnum::AppEndPos;

    RealViewTest() {
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
        GameLog::Current().writeToFile = false;
        StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
        Frame();
        ui = UIManager::Instance();
        releases.push_back(EventManager::OnAddEndPos().Subscribe(engine::Delegate<void(End)>::Keyed(
            this, [this](End e) { endPositions.push_back(e); })));
        releases.push_back(EventManager::OnCloseEndPos().Subscribe(
            engine::Action::Keyed(this, [this] { ++endsClosed; })));
    }
    ~RealViewTest() override {
        for (auto& release : releases) {
            release->Release();
        }
    }

    void Frame() {
        now += 1.0 / 60.0;
        engine::Engine::Current().loop().RunFrameAt(now);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            Frame();
        }
    }
    // Opens the panel and lets its view arrive (a template comes in a later frame).
    template <typename T>
    T* OpenView(UIOpenParam param = nullptr) {
        T* panel = ui->OpenPanel<T>(std::move(param));
        Frame();
        Frame();
        return panel;
    }
    void Tap(engine::ui::Button* button) { test_support::TapWidget(button->node(), now); }
    // Captured log lines containing `text`.
    int LinesWith(const std::string& text) const {
        int found = 0;
        for (const auto& line : log.lines()) {
            found += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return found;
    }
    // The server's clock reads `date` now (engine time).
    static void ServerAt(const DateTime& date) {
        Tools::SetServerClock(date, engine::Time::Current().time);
    }

    static bool Shown(engine::Node* node) { return node->activeInHierarchy(); }

    engine::World world;
    double now = 0.0;
    UIManager* ui = nullptr;
    LogCapture log;
    std::vector<End> endPositions;
    int endsClosed = 0;
    std::vector<std::shared_ptr<IRelease>> releases;
};
