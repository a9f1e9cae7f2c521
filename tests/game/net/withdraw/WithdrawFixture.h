#pragma once
// A player logged in on the headless host against the in-process sandbox, for the withdrawal
// and binding flows: the sandbox starts with the test's own economy, the player's balance can be
// funded with bubble packets, and the local balance, the ledger and the tips are at hand.

#include <cstdint>
#include <functional>
#include <string>

#include "apps/sandbox/Economy.h"
#include "apps/sandbox/Server.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/net/SandboxNetFixture.h"

class WithdrawFlowFixture : public SandboxNetTest {
protected:
    using Tweak = std::function<void(sandbox::ServerOptions&)>;

    // Starts the sandbox (with the tweak applied) and logs the account in with its start-up
    // answers and the ratio gear in.
    void Begin(const std::string& account, const Tweak& tweak = {}) {
        auto options = sandbox::RepositoryOptions(GAME_SOURCE_ROOT);
        options.threads = 4;
        if (tweak) {
            tweak(options);
        }
        StartSandbox(options);
        LogIn(account);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        Settle();
        net().getSceneGetUserCurrentRatio();
        Settle();
        NetTips::Shown().clear();
    }

    NetworkManager& net() { return NetworkManager::Instance(); }
    PlayerDataMgr& data() { return PlayerDataMgr::Instance(); }
    float LocalBalance() { return data().m_UserAccountInfoData.userAmount(); }
    // The sandbox's user id of the logged-in player.
    std::int64_t UserId() { return std::stoll(data().m_UserInfoRecords.GetUserInfo().id); }
    std::int64_t LedgerCoins() { return server->Data().Balance(UserId()); }

    // Runs until every request, and the requests their answers make, have finished.
    void Settle() {
        for (int round = 0; round < 4; ++round) {
            RunUntil([&] { return client.pending() == 0; });
            host.RunFrames(3);
        }
    }

    // Bubble packets of 0.3 yuan each, credited on the server and locally.
    void Fund(int packets) {
        for (int i = 0; i < packets; ++i) {
            net().SetNewSceneReward("pop_reward", "1");
            Settle();
        }
        NetTips::Shown().clear();
    }

    // The player's withdrawal from the wallet, run to its end.
    void Withdraw() {
        net().GetCaptchaValue();
        Settle();
    }

    // Log lines from `from` on that contain the text.
    int LinesWith(const std::string& text, std::size_t from = 0) const {
        int found = 0;
        for (std::size_t i = from; i < log.lines().size(); ++i) {
            found += log.lines()[i].text.find(text) != std::string::npos ? 1 : 0;
        }
        return found;
    }

    // Analytics records that contain every one of the texts.
    int AnalyticsWith(std::initializer_list<std::string> texts) const {
        int found = 0;
        for (const std::string& line : analytics.lines()) {
            bool all = true;
            for (const std::string& text : texts) {
                all = all && line.find(text) != std::string::npos;
            }
            found += all ? 1 : 0;
        }
        return found;
    }

    void ExpectBalanceIsTheLedger() {
        EXPECT_FLOAT_EQ(LocalBalance(), sandbox::CoinsToYuan(LedgerCoins()));
        EXPECT_TRUE(server->Data().CheckLedger().empty());
    }
};
