// Server tips reach the tip panels when the panel manager runs, and never create it.

#include "game/account/tips/NetTipPanels.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/account/tips/Tips.h"
#include "game/framework/utils/Log.h"
#include "game/net/NetTips.h"
#include "game/ui/UI.h"

namespace {

// Drives NetTips against a simulated loop to check that a tip reaches its panel without bringing
// the panel manager into being. The constructor silences the log and attaches the panels, so a tip
// raised in a test has somewhere to go. Frame moves a private clock on by one sixtieth of a second
// and runs the loop once.
struct NetTipsTest : ::testing::Test {
    NetTipsTest() {
        GameLog::Current().echoToStdout = false;
        GameLog::Current().writeToFile = false;
        AttachNetTipPanels();  // as the boot attaches them in the game
    }
    void Frame() {
        now += 1.0 / 60.0;
        engine::Engine::Current().loop().RunFrameAt(now);
    }
    engine::World world;
    double now = 0.0;
};

TEST_F(NetTipsTest, WithoutAPanelManagerNoneIsMadeForATip) {
    NetTips::ShowTextTip("登录成功");
    NetTips::ShowCommonTip("恭喜您,提现成功!", 1, false);
    Frame();
    EXPECT_EQ(NetTips::Shown().size(), 2u);
    // The roots are searched because UIManager::Instance() could not prove absence: the next test
    // gets a manager from that call with no other step that makes one.
    for (engine::Node* root : engine::Engine::Current().scenes().allRoots()) {
        EXPECT_EQ(root->GetComponentInChildren<UIManager>(), nullptr) << root->name();
    }
}

TEST_F(NetTipsTest, RunningPanelManagerShowsTextAndCommonTips) {
    Frame();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    NetTips::ShowTextTip("获取场景策略列表失败");
    NetTips::ShowCommonTip("恭喜您,提现成功!", 1, false);
    Frame();
    TextTipsPanel* text = ui->GetPanel<TextTipsPanel>();
    ASSERT_NE(text, nullptr);
    // mOpenParam is held as a base type, so the cast also proves which kind of parameter the tip
    // was turned into.
    auto* textParam = dynamic_cast<TextTipsPanelParam*>(text->mOpenParam.get());
    ASSERT_NE(textParam, nullptr);
    EXPECT_EQ(textParam->TipsStr, "获取场景策略列表失败");
    CommonTipsPanel* common = ui->GetPanel<CommonTipsPanel>();
    ASSERT_NE(common, nullptr);
    auto* commonParam = dynamic_cast<CommonTipsPanelParam*>(common->mOpenParam.get());
    ASSERT_NE(commonParam, nullptr);
    EXPECT_EQ(commonParam->TipStr, "恭喜您,提现成功!");
    EXPECT_FALSE(commonParam->isShowCloseBtn);
}

}  // namespace
