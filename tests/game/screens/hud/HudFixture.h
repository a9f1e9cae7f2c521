#pragma once
// The reward HUD over its real template, without a server: the balance and the counters are
// set by hand, the server's clock too, and the HUD is opened and closed as the game screen
// does.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/screens/hud/GameBtnPanel.h"
#include "game/screens/hud/RewardHud.h"
#include "tests/game/ui/RealViewFixture.h"

namespace hud_test {

struct HudFixture : RealViewTest {
    HudFixture() { CWebRequest::Instance()->Config = configJson{}; }

    GameBtnPanel* Open() {
        GameBtnPanel* panel = OpenRewardHud();
        Frame();
        Frame();
        EXPECT_TRUE(panel && panel->shown() && panel->Ctrl());
        return panel;
    }
    static void Balance(float yuan, float multiplier) {
        UserAccountInfo account;
        account.cashWithdrawAvailable = yuan;
        PlayerDataMgr::Instance().m_UserAccountInfoData.OnChangeUserAccount(account);
        StoreBackend::Prefs().SetFloat("ActualMultiplier", multiplier);
    }
    static void Finished(int pictures) {
        PlayerDataMgr::Instance().m_UserGameContentTwo.totalFinishNum = pictures;
    }
};

}  // namespace hud_test
