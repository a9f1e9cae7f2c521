// The reward HUD against the sandbox: the balance it shows is the ledger's times the display
// multiplier after an account refresh, the progress packet is paid by the server and taken from
// the bar, and the notices come from the server's list, then from its nicknames.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/persistence/StoreBackend.h"
#include "game/screens/hud/GameBtnPanel.h"
#include "game/screens/hud/RewardHud.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/net/withdraw/WithdrawFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

// Drives the open HUD through account refreshes, broadcast events and taps, then compares its
// widgets with the sandbox ledger. Each test calls Begin with an account name of its own before
// OpenHud, and calls Settle between an action and the checks that depend on its outcome. The timed
// effects are stepped with host.Advance, so those checks must stay in the order of the animation.
class HudFlowTest : public WithdrawFlowFixture {
protected:
    void SetUp() override {
        // Static because the asset store is handed its address: a local codec would be gone as
        // soon as SetUp returned.
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
    }
    GameBtnPanel* OpenHud() {
        GameBtnPanel* hud = OpenRewardHud();
        Settle();
        EXPECT_TRUE(hud && hud->shown());
        return hud;
    }
    // Doesn't settle afterwards, so a caller can still look at the state right after the press.
    void Tap(engine::ui::Button* button) {
        test_support::TapWidget(button->node(), engine::Time::Current().time);
    }
    bool PlayedPacketFly() {
        for (const std::string& line : host.recordingAudio().log) {
            // rfind from position 0 is a prefix test, and the path ends at the dot, so the clip
            // matches with whatever extension it has.
            if (line.rfind("play ", 0) == 0 &&
                line.find("/audio/PakectFly.") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The ledger's balance as the HUD must show it, worked out in whole cents here.
    std::string LedgerShown() {
        const double multiplier = StoreBackend::Prefs().GetFloat("ActualMultiplier", 0.0f);
        // Worked in double and rounded to the nearest cent: 0.3 yuan at 83.33 gives 24.999, then
        // 2499.9 hundredths, then 2500, shown as 25.00. The money hint cuts the same product down
        // to 24.99 instead.
        const double yuan = static_cast<double>(sandbox::CoinsToYuan(LedgerCoins()));
        return FormatNumber(static_cast<double>(std::llround(yuan * multiplier * 100.0)) / 100.0,
                            "0.00") +
               "元";
    }
};

TEST_F(HudFlowTest, BalanceIsTheLedgersTimesTheMultiplierAfterAnAccountRefresh) {
    Begin("acct-hud-balance");
    // With a multiplier of zero, which is also the fallback when the key is absent, the expected
    // text would be 0.00 for every balance and the comparison below would prove nothing.
    ASSERT_GT(StoreBackend::Prefs().GetFloat("ActualMultiplier", 0.0f), 0.0f);
    GameBtnPanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    // Funding comes after the HUD is open, so the refresh has to change a text already on screen.
    Fund(2);
    net().GetUserAccountInfo();
    Settle();
    ExpectBalanceIsTheLedger();
    EXPECT_GT(LedgerCoins(), 0);
    EXPECT_EQ(hud->Ctrl()->UserGoldText->text(), LedgerShown());
    // Comparing the two booleans checks both directions: the button shows from 0.3 upwards and is
    // hidden below it.
    EXPECT_EQ(hud->Ctrl()->btnWithdrawAll->node()->activeInHierarchy(), LocalBalance() >= 0.3f);
}

TEST_F(HudFlowTest, ProgressPacketIsPaidByTheServerAndTakenFromTheBar) {
    Begin("acct-hud-schedule");
    GameBtnPanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    GameBtnPanelCtrl* ctrl = hud->Ctrl();
    const std::int64_t before = LedgerCoins();
    // Three is the first count at which a packet is due; the event then makes the HUD look at the
    // new count.
    data().m_UserGameContentTwo.totalFinishNum = 3;
    EventManager::OnScheduleFinish().BroadCastEvent();
    Settle();
    ASSERT_TRUE(ctrl->objScheduleRed->activeSelf());
    EXPECT_GT(LedgerCoins(), before) << "the gift is the server's";
    EXPECT_GT(hud->scheduleGold(), 0.0f);
    EXPECT_EQ(ctrl->textScheduleGold->text(),
              Format("{0:N2}<size=150>元</size>", hud->scheduleGold()));

    Tap(ctrl->btnSchedule);
    EXPECT_EQ(ctrl->imgRed->childCount(), 1u) << "the burst flies into the balance";
    // Silent at the moment of the tap, so the sound found half a second later belongs to this
    // burst and not to the packet's appearance.
    EXPECT_FALSE(PlayedPacketFly());
    Settle();
    EXPECT_FALSE(ctrl->objScheduleRed->activeSelf());
    host.Advance(0.5);
    EXPECT_TRUE(PlayedPacketFly());
    host.Advance(1.6);
    EXPECT_TRUE(ctrl->textAddGold->node()->activeInHierarchy());
    EXPECT_EQ(ctrl->textAddGold->text(), Format("+{0:N2}元", hud->scheduleGold()));
    ExpectBalanceIsTheLedger();
    EXPECT_EQ(ctrl->UserGoldText->text(), LedgerShown());
    host.Advance(3.0);
    EXPECT_FALSE(ctrl->textAddGold->node()->activeInHierarchy()) << "the gain has faded out";
    EXPECT_EQ(ctrl->imgRed->childCount(), 0u) << "and the burst is gone";
}

// Parsing throws on a missing or malformed file and at() on an entry without a nickname, so bad
// data fails the test instead of yielding an empty set.
std::set<std::string> SandboxNicknames() {
    std::ifstream in(std::string(GAME_SOURCE_ROOT) + "/assets/sandbox/nicknames.json");
    std::set<std::string> names;
    for (const auto& entry : nlohmann::json::parse(in)) {
        names.insert(entry.at("nickname").get<std::string>());
    }
    return names;
}

TEST_F(HudFlowTest, NoticesComeFromTheServersListThenFromItsNicknames) {
    Begin("acct-hud-notices");
    GameBtnPanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    const std::string first = hud->Ctrl()->NoticeText->text();
    EXPECT_NE(first.find("成功提现"), std::string::npos) << first;
    // Each notice takes 10 + 2 seconds and is given 12.5 for margin. One is added for the notice
    // already on screen, so with 4 waiting the clock moves 62.5 seconds.
    const std::size_t waiting = hud->noticeDataList().size();
    // Every listed notice rolls for ten seconds, then two more, then the list is used up.
    host.Advance(12.5 * static_cast<double>(waiting + 1));
    Settle();
    const std::string madeUp = hud->Ctrl()->NoticeText->text();
    const std::set<std::string> names = SandboxNicknames();
    // The searched text is 8 characters long, so adding 8 lands on the first byte of the name,
    // which runs up to the next closing tag.
    const std::size_t open = madeUp.find("#ffde00>") + 8;
    const std::string name = madeUp.substr(open, madeUp.find("</color>", open) - open);
    EXPECT_TRUE(names.count(name)) << madeUp;
}

}  // namespace
