/*
 * Checks what closing the gift panel pays, over its real template and without a server. The
 * fixture steps the frames by hand and gathers what closing sets off: the new totals broadcast as
 * popNum changes, and the runs of the openers' close actions. Opening only shows the count; the
 * payment, the broadcast and the actions all come with the close, once for each time the panel was
 * up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UI.h"
#include "tests/support/WidgetTap.h"

namespace {

// The panel over its real template from assets/ui.
struct GetPropsPanelTest : ::testing::Test {
    // Declared first, so it is built before the other members and destroyed after them.
    engine::World world;
    double now = 0.0;
    UIManager* ui = nullptr;
    int closed = 0;
    std::vector<int> popEvents;
    std::shared_ptr<IRelease> popRelease;

    GetPropsPanelTest() {
        Frame();
        ui = UIManager::Instance();
        popRelease = EventManager::OnChangePopNum().Subscribe(
            engine::Delegate<void(int)>::Keyed(this, [this](int n) { popEvents.push_back(n); }));
    }
    // The subscribed handler captures this fixture, so it must be released before the fixture goes
    // away.
    ~GetPropsPanelTest() override { popRelease->Release(); }
    void Frame() {
        now += 1.0 / 60.0;
        engine::Engine::Current().loop().RunFrameAt(now);
    }
    void TapNode(engine::Node* node) { test_support::TapWidget(node, now); }
    std::shared_ptr<GetPropsPanelParam> Param(int num) {
        return std::make_shared<GetPropsPanelParam>(
            num, engine::Action::Keyed(this, [this] { ++closed; }));
    }
    static GetPropsPanelCtrl* Ctrl(GetPropsPanel* panel) {
        // The cast gives null when no such control is attached, which the first test checks before
        // using it.
        return dynamic_cast<GetPropsPanelCtrl*>(panel->mCtrlBase.Get());
    }
    static int PopNum() { return PlayerDataMgr::Instance().m_UserGameContentOne.popNum; }
};

TEST_F(GetPropsPanelTest, OkShowsTheCountClosesAndPaysOnce) {
    const int before = PopNum();
    GetPropsPanel* panel = ui->OpenPanel<GetPropsPanel>(Param(4));
    Frame();
    GetPropsPanelCtrl* ctrl = Ctrl(panel);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ui->IsOpen(panel));
    EXPECT_EQ(ctrl->NumText->text(), "自动涂色 <color=#FF5F5F>x4</color>");
    EXPECT_EQ(closed, 0);

    TapNode(ctrl->OkBtn->node());
    EXPECT_FALSE(ui->IsOpen(panel));
    // The sum paid is the fixed RewardPopNum, not the 4 shown in the text, and the event carries
    // the new total, not the increase.
    EXPECT_EQ(PopNum(), before + GameConfig::RewardPopNum);
    EXPECT_EQ(popEvents, std::vector<int>{before + GameConfig::RewardPopNum});
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(UIEvent::Get(ctrl->OkBtn->node())->OnPointerClickrNotify.empty());

    // The framework closing it once more pays nothing and calls nobody.
    panel->Close();
    EXPECT_EQ(PopNum(), before + GameConfig::RewardPopNum);
    EXPECT_EQ(closed, 1);
}

TEST_F(GetPropsPanelTest, OpenedTwiceInARowKeepsOneHandlerAndCallsEachOpener) {
    GetPropsPanel* panel = ui->OpenPanel<GetPropsPanel>(Param(4));
    Frame();
    // Opened again while still up: the text becomes the newer count and the button keeps a single
    // handler. Both openers' actions wait for the one close, so closed reaches 2 while popNum is
    // paid once.
    ui->OpenPanel<GetPropsPanel>(Param(7));
    GetPropsPanelCtrl* ctrl = Ctrl(panel);
    EXPECT_EQ(ctrl->NumText->text(), "自动涂色 <color=#FF5F5F>x7</color>");
    EXPECT_EQ(UIEvent::Get(ctrl->OkBtn->node())->OnPointerClickrNotify.size(), 1u);

    TapNode(ctrl->OkBtn->node());
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(popEvents.size(), 1u);

    // A later open is a fresh gift.
    ui->OpenPanel<GetPropsPanel>(Param(4));
    EXPECT_TRUE(ui->IsOpen(panel));
    TapNode(ctrl->OkBtn->node());
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(popEvents.size(), 2u);
}

}  // namespace
