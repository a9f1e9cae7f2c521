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
#include "tests/game/ui/RealViewFixture.h"

namespace piggy_test {

using End = GlobalEnum::AppEndPos;

struct PiggyFixture : RealViewTest {
    PiggyFixture() { CWebRequest::Instance()->Config = configJson{}; }
    PiggyBankPanel* Open(std::shared_ptr<PiggyBankPanelParam> param =
                             std::make_shared<PiggyBankPanelParam>("manual")) {
        return OpenView<PiggyBankPanel>(std::move(param));
    }

    static void Frozen(float yesterday, float today) {
        UserAccountInfo account;
        account.coinFreezeYesterday = yesterday;
        account.coinFreezeToday = today;
        PlayerDataMgr::Instance().m_UserAccountInfoData.OnChangeUserAccount(account);
    }
};

}  // namespace piggy_test
