// The display multiplier of the current withdrawal ratio gear: the gear's position in the
// withdrawal entries of the scene strategy picks a single-precision factor for its ratio.

#include <gtest/gtest.h>

#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "tests/game/net/NetFixture.h"

namespace {

struct GearCase {
    const char* id;
    bool firstWithdraw;
    int position;      // "CurrentRatio" afterwards
    float multiplier;  // "ActualMultiplier" afterwards
};

class RatioGearTest : public NetTest {
protected:
    RatioGearTest() {
        Tools::SetTurn({{"", "pop_reward", "", "cash", "3002", "3002", "1", 1},
                        {"", "withdrawal_1", "", "withdrawal", "2001", "2001", "1", 0},
                        {"", "withdrawal_2", "", "withdrawal", "2002", "2002", "0.5", 0},
                        {"", "withdrawal_3", "", "withdrawal", "2003", "2003", "0.4", 0},
                        {"", "withdrawal_4", "", "withdrawal", "2004", "2004", "0.3", 0},
                        {"", "withdrawal_5", "", "withdrawal", "2005", "2005", "0.2", 0}});
    }
};

TEST_F(RatioGearTest, GearPositionChoosesTheFactorOfItsRatio) {
    const GearCase cases[] = {
        {"2001", false, 1, 100.0f},
        {"2002", true, 2, 41.666668f},
        {"2002", false, 2, 50.0f},
        {"2003", false, 3, 0.4f * 71.428566f},
        {"2004", true, 4, 0.3f * 62.499996f},
        {"2005", false, 5, 7.0f},           // beyond the fourth gear: left as it was
        {"9999", false, 0, 0.3f * 100.0f},  // no match: the stored ratio (of the last gear) × 100
    };
    platform::Prefs& prefs = StoreBackend::Prefs();
    int refreshes = 0;
    EventManager::OnUserAccountInfoRefresh().AddEventHandler(
        engine::Action::Keyed(this, [&refreshes] { ++refreshes; }));
    for (const GearCase& c : cases) {
        SCOPED_TRACE(c.id);
        PlayerDataMgr::Instance().m_UserGameContentTwo.IsFirstWithDraw = c.firstWithdraw;
        if (c.position == 5) {
            prefs.SetFloat("ActualMultiplier", 7.0f);
        }
        if (c.position == 0) {
            prefs.SetFloat("ratio", 0.3f);
            prefs.SetInt("CurrentRatio", 0);
        }
        const int refreshesBefore = refreshes;
        NetworkManager::Instance().SetCashWithdrawalStall(c.id);
        EXPECT_EQ(prefs.GetInt("CurrentRatio", -1), c.position);
        EXPECT_FLOAT_EQ(prefs.GetFloat("ActualMultiplier", 0), c.multiplier);
        EXPECT_EQ(prefs.GetFloat("ActualMultiplier", 0), c.multiplier);  // exact in float
        EXPECT_EQ(refreshes, refreshesBefore + 1);
    }
}

}  // namespace
