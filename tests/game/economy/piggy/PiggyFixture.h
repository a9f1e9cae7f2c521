#pragma once
// A World with the panel manager and an empty preferences store, for the piggy bank over its
// real template; no server. It sets the frozen coins and the server's clock, and watches the
// logged server calls and the end positions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/economy/piggy/PiggyBankPanel.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/support/WidgetTap.h"

namespace piggy_test {

using End = GlobalEnum::AppEndPos;

struct PiggyFixture : ::testing::Test {
    engine::World world;
    double now = 0.0;
    UIManager* ui = nullptr;
    LogCapture log;
    std::vector<End> endPositions;
    int endsClosed = 0;
    std::vector<std::shared_ptr<IRelease>> releases;

    PiggyFixture() {
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
        StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
        Frame();
        ui = UIManager::Instance();
        CWebRequest::Instance()->Config = configJson{};
        releases.push_back(EventManager::OnAddEndPos().Subscribe(engine::Delegate<void(End)>::Keyed(
            this, [this](End e) { endPositions.push_back(e); })));
        releases.push_back(EventManager::OnCloseEndPos().Subscribe(
            engine::Action::Keyed(this, [this] { ++endsClosed; })));
    }
    ~PiggyFixture() override {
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
    PiggyBankPanel* Open(std::shared_ptr<PiggyBankPanelParam> param =
                             std::make_shared<PiggyBankPanelParam>("manual")) {
        PiggyBankPanel* panel = ui->OpenPanel<PiggyBankPanel>(std::move(param));
        Frame();  // the view template arrives in a later frame
        Frame();
        return panel;
    }
    void Tap(engine::ui::Button* button) { test_support::TapWidget(button->node(), now); }
    static bool Shown(engine::Node* node) { return node->activeInHierarchy(); }

    static void Frozen(float yesterday, float today) {
        UserAccountInfo account;
        account.coinFreezeYesterday = yesterday;
        account.coinFreezeToday = today;
        PlayerDataMgr::Instance().m_UserAccountInfoData.OnChangeUserAccount(account);
    }
    // The server's clock reads `date` now (engine time).
    static void ServerAt(const DateTime& date) {
        Tools::SetServerClock(date, engine::Time::Current().time);
    }
    int LinesWith(const std::string& text) const {
        int found = 0;
        for (const auto& line : log.lines()) {
            found += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return found;
    }
};

}  // namespace piggy_test
