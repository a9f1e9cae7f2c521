// Server tips are kept, logged and raised for whoever shows them, without any panel manager.

#include "game/net/NetTips.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"

namespace {

// Each test has a World of its own and turns log output to the console and to files off. The exact
// counts in the tests rely on a list of kept tips that starts empty.
struct NetTipsTest : ::testing::Test {
    NetTipsTest() {
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
    }
    engine::World world;
};

TEST_F(NetTipsTest, WithoutAPanelManagerTipsAreOnlyKept) {
    NetTips::ShowTextTip("登录成功");
    ASSERT_EQ(NetTips::Shown().size(), 1u);
    EXPECT_EQ(NetTips::Shown()[0].text, "登录成功");
}

TEST_F(NetTipsTest, EveryTipIsRaisedWithItsKindAndButtons) {
    // The handler writes into this local vector. It is declared before release, so it is destroyed
    // after it.
    std::vector<NetTip> raised;
    auto release =
        EventManager::OnNetTipShown().Subscribe(engine::Delegate<void(const NetTip&)>::Keyed(
            this, [&raised](const NetTip& tip) { raised.push_back(tip); }));
    NetTips::ShowTextTip("登录成功");
    NetTips::ShowCommonTip("恭喜您,提现成功!", 2, false);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].kind, NetTip::Kind::Text);
    EXPECT_EQ(raised[0].text, "登录成功");
    EXPECT_EQ(raised[1].kind, NetTip::Kind::Common);
    EXPECT_EQ(raised[1].text, "恭喜您,提现成功!");
    // The 2 and the false passed to ShowCommonTip arrive as the button count and the closeable
    // flag.
    EXPECT_EQ(raised[1].buttons, 2);
    EXPECT_FALSE(raised[1].closeable);
    // Raising a tip does not use it up: both stay in the kept list as well.
    EXPECT_EQ(NetTips::Shown().size(), 2u);
}

}  // namespace
