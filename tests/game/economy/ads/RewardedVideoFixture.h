#pragma once
// A logged-in player whose rewarded videos play on the scripted ad network, on the virtual
// clock, with impressions the in-process sandbox signs. The sandbox's ledger is the measure of
// money: LedgerCoins, and ExpectBalanceIsTheLedger after an account refresh. The ledger is
// checked for consistency after every test.

#include <cstdint>
#include <memory>
#include <string>

#include "apps/sandbox/Economy.h"
#include "apps/sandbox/Server.h"
#include "game/economy/CZelmor.h"
#include "game/economy/ZelmorRewardHooks.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "platform/adnet/ImpressionService.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "tests/game/net/SandboxNetFixture.h"

class RewardedVideoTest : public SandboxNetTest {
protected:
    // Logs `account` in and installs the network as the boot does.
    void StartWith(const std::string& account) {
        auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
        options.threads = 4;
        StartSandbox(options);
        LogIn(account);
        if (HasFatalFailure()) {
            return;
        }
        Settle();
        NetTips::Shown().clear();
        impressions = std::make_unique<platform::ImpressionService>(
            client, server->BaseUrl() + "/adnet/rewarded/impression");
        network =
            std::make_unique<platform::ScriptedAdNetwork>(host.virtualClock(), impressions.get());
        install = std::make_unique<AdNetworkInstall>(*network);
        CZelmor::ListenToGameEvents();
        AttachZelmorRewardHooks();
    }
    void TearDown() override {
        install.reset();
        if (server) {
            EXPECT_TRUE(server->Data().CheckLedger().empty());
        }
    }

    NetworkManager& net() { return NetworkManager::Instance(); }
    static float LocalBalance() {
        return PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount();
    }
    std::int64_t LedgerCoins() { return server->Data().Balance(user().cid); }

    // Runs until the video is over and every request, and those their answers make or retry
    // after a pause, are done.
    void Settle() {
        for (int round = 0; round < 6; ++round) {
            RunUntil([&] { return (!network || !network->playing()) && client.pending() == 0; });
            host.Advance(0.5);
        }
    }

    // The balance and the ledger after an account refresh.
    void ExpectBalanceIsTheLedger() {
        net().GetUserAccountInfo();
        Settle();
        EXPECT_FLOAT_EQ(LocalBalance(), sandbox::CoinsToYuan(LedgerCoins()));
    }

    std::unique_ptr<platform::ImpressionService> impressions;
    std::unique_ptr<platform::ScriptedAdNetwork> network;
    std::unique_ptr<AdNetworkInstall> install;
};
