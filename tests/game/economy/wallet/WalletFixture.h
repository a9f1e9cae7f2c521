#pragma once
// A World with the panel manager and an empty preferences store, for the wallet's panels over
// their real templates; no server. It watches the tips, the logged server calls and the end
// positions, and sets the player's balance, coins, level and withdrawal options.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/account/bind/BindWechatPanel.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/economy/wallet/MyPursePanel.h"
#include "game/economy/withdraw/WeChatVerificationPanel.h"
#include "game/economy/withdraw/WithdrawalRecordPanel.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/net/WithdrawDataMgr.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/ui/RealViewFixture.h"

namespace wallet_test {

using End = GlobalEnum::AppEndPos;

// How the wallet's server calls show: the lines the server layer logs (without a server here,
// the request is still written to the log). A withdrawal without the device check is the
// withdraw-all request.
namespace seen {
inline constexpr const char* RatioAsked = "获取当前比率档位；";
inline constexpr const char* WithdrawAllAsked = "/accountV2/ecpm/withdraw/all?";
inline constexpr const char* WithdrawAsked = WithdrawAllAsked;
}  // namespace seen

struct WalletFixture : RealViewTest {
    WalletFixture() {
        UserData::isSuCai = false;
        CWebRequest::Instance()->Config = configJson{};
        // Level n up to n finished pictures, so a level is what the test writes.
        for (int level = 1; level <= 60; ++level) {
            TaskPanelDataMgr::Instance().m_levelRewardDatasConfig.push_back({level, level, level});
        }
    }
    ~WalletFixture() override { UserData::isSuCai = false; }
    MyPursePanel* Open() { return OpenView<MyPursePanel>(); }

    static void Account(float yuan, int coins = 0) {
        UserAccountInfo account;
        account.cashWithdrawAvailable = yuan;
        account.coinTotal = coins;
        PlayerDataMgr::Instance().m_UserAccountInfoData.OnChangeUserAccount(account);
    }
    static void Gear(int position, float multiplier) {
        StoreBackend::Prefs().SetInt("CurrentRatio", position);
        StoreBackend::Prefs().SetFloat("ActualMultiplier", multiplier);
    }
    static void CaptchaCheck(bool on) {
        CWebRequest::Instance()->Config->isOpenCaptchaCheck = on ? "true" : "false";
    }
    static void WeChatBound(bool bound) {
        auto user = std::make_unique<UserData>();
        user->userOpenID = bound ? "open-id" : "";
        UserData::SetInstance(std::move(user));
    }
    static WithdrawRecords Option(float yuan, int dayLimit, int lifeLimit, int sequence = 1) {
        WithdrawRecords option;
        option.withdrawCode = "code" + std::to_string(sequence);
        option.withdrawAmount = yuan;
        option.dayLimit = dayLimit;
        option.lifeLimit = lifeLimit;
        option.sequence = sequence;
        return option;
    }
    static void Options(std::vector<WithdrawRecords> options) {
        WithdrawDataMgr::Instance().m_WithdrawList = std::move(options);
    }
    // A line ending in the text (a colour tag may close it); with `more`, the text may go on.
    // The panel of type T is shown (its view arrives a frame or two after the open).
    template <typename T>
    bool PanelShown() {
        Frame();
        Frame();
        T* panel = ui->GetPanel<T>();
        return panel && ui->IsOpen(panel);
    }
    // Closes the panel of type T if it is shown, so that a case starts without it.
    template <typename T>
    void ClosePanel() {
        if (T* panel = ui->GetPanel<T>(); panel && ui->IsOpen(panel)) {
            panel->Close();
            Frame();
        }
    }
    bool Logged(const std::string& text, bool more = false) const {
        for (const auto& line : log.lines()) {
            for (std::size_t at = line.text.find(text); at != std::string::npos;
                 at = line.text.find(text, at + 1)) {
                const std::size_t end = at + text.size();
                if (more || end == line.text.size() || line.text[end] == '<') {
                    return true;
                }
            }
        }
        return false;
    }
    static std::vector<std::string> Tips() {
        std::vector<std::string> texts;
        for (const NetTip& tip : NetTips::Shown()) {
            texts.push_back(tip.text);
        }
        return texts;
    }
};

}  // namespace wallet_test
