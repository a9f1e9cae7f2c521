/*
 * Runs the withdrawal panels frame by frame on a virtual clock and keeps what they ask of the
 * server. The constructor sets up the codec, the preferences and the panel kinds, then replaces
 * two server calls with lambdas that append to `pageRequests` and `captchaChecks`. Tests open
 * panels through `ui`, move time with `Frame()` or `host`, and read those lists.
 */
#pragma once
// The two withdrawal panels over their real templates on the headless host: the server calls
// they make are recorded instead of sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/economy/withdraw/WithdrawPanels.h"
#include "game/economy/withdraw/WithdrawServerCalls.h"
#include "game/framework/utils/Log.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"
#include "tests/support/WidgetTap.h"

struct WithdrawFixture : ::testing::Test {
    engine::World world;
    // The host takes the current engine, so `world` has to be declared before it.
    platform::HeadlessHost host{engine::Engine::Current()};
    UIManager* ui = nullptr;
    std::vector<std::pair<int, int>> pageRequests;
    std::vector<std::string> captchaChecks;

    WithdrawFixture() {
        // Static because the asset store is given only a pointer, and the codec must outlive every
        // fixture.
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
        // The game log stays out of the user's data directory.
        GameLog::Current().writeToFile = false;
        StoreBackend::InstallPrefs(std::make_unique<platform::MemoryPrefs>());
        RegisterUiKinds();
        RegisterWithdrawKinds();
        WithdrawServerCalls& calls = WithdrawServerCalls::Current();
        calls.GetWithdrawalsRecord = [this](int page, int size) {
            pageRequests.emplace_back(page, size);
        };
        calls.CheckCaptchaValue = [this](const std::string& value) {
            captchaChecks.push_back(value);
        };
        host.RunFrames(1);
        ui = UIManager::Instance();
    }
    // The recording lambdas hold `this`, so they are removed before the fixture's lists go.
    ~WithdrawFixture() override { WithdrawServerCalls::Reset(); }

    void Frame() { host.RunFrames(1); }
    void Tap(engine::Node* node) { test_support::TapWidget(node, engine::Time::Current().time); }
    static bool Shown(const engine::Node* node) { return node->activeInHierarchy(); }
};
