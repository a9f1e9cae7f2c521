/*
 * Opens the toast, dialog and video-wait panels through UIManager and checks what a player would
 * see after a given stretch of simulated time. Time moves only through the fixture's clock, so
 * delays and rises are tested by counting frames. A panel's first opening needs a frame before its
 * view and controller can be used; later openings of a loaded panel take effect at once. Tests
 * reach the widgets by casting the panel's mCtrlBase to its own controller type.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/account/tips/Tips.h"
#include "game/economy/CZelmor.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/ui/UI.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "tests/support/WidgetTap.h"

namespace {

// The tip panels over their real templates from assets/ui.
struct TipsPanelsTest : ::testing::Test {
    engine::World world;
    double now = 0.0;
    UIManager* ui = nullptr;

    // One frame runs before the manager is fetched, so each test starts with a loop that has
    // already ticked and a ui pointer ready for use.
    TipsPanelsTest() {
        Frame();
        ui = UIManager::Instance();
    }
    void Frame(double dt = 1.0 / 60.0) {
        now += dt;
        engine::Engine::Current().loop().RunFrameAt(now);
    }
    // Rounds to whole frames, since a product just below a whole number would otherwise lose one:
    // 0.3 seconds is 18 frames and 2.55 seconds is 153.
    void Frames(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) {
            Frame();
        }
    }
    void TapNode(engine::Node* node) { test_support::TapWidget(node, now); }
    // Lists the toasts made under the parent node, shown or idle, in child order. The controller's
    // own TipItem is left out because it is not one of the shown toasts. The panel's view must be
    // loaded first, as the controller is used without a check.
    std::vector<TextTipItem*> Toasts(TextTipsPanel* panel) {
        auto* ctrl = dynamic_cast<TextTipsPanelCtrl*>(panel->mCtrlBase.Get());
        std::vector<TextTipItem*> out;
        for (std::size_t i = 0; i < ctrl->TipsParentTrans->childCount(); ++i) {
            auto* item = ctrl->TipsParentTrans->GetChild(i)->GetComponent<TextTipItem>();
            if (item && item != ctrl->TipItem) {
                out.push_back(item);
            }
        }
        return out;
    }
    static std::shared_ptr<TextTipsPanelParam> Toast(const std::string& text) {
        return std::make_shared<TextTipsPanelParam>(text);
    }
};

TEST_F(TipsPanelsTest, ThreeQuickToastsRiseTogetherAndStayForReuse) {
    TextTipsPanel* panel = ui->OpenPanel<TextTipsPanel>(Toast("一"));
    Frame();  // the view arrives and shows the first toast
    Frames(0.3);
    ui->OpenPanel<TextTipsPanel>(Toast("二"));
    Frames(0.3);
    ui->OpenPanel<TextTipsPanel>(Toast("三"));
    ui->OpenPanel<TextTipsPanel>(Toast(""));  // an empty text shows nothing
    // No frame runs after the last two openings, so this also shows that a loaded panel makes its
    // toast within OpenPanel.
    std::vector<TextTipItem*> toasts = Toasts(panel);
    ASSERT_EQ(toasts.size(), 3u);
    std::set<std::string> texts;
    for (TextTipItem* t : toasts) {
        EXPECT_TRUE(t->node()->activeSelf());
        texts.insert(t->m_Tip->text());
    }
    EXPECT_EQ(texts, (std::set<std::string>{"一", "二", "三"}));
    // The toasts are now about 1.2, 0.9 and 0.6 seconds old. The youngest must have left its start
    // and the oldest must not have reached RiseTo, so one pair of bounds fits all three.
    Frames(0.6);  // all three are rising now
    for (TextTipItem* t : toasts) {
        EXPECT_GT(t->node()->localPosition().y, 0.0f);
        EXPECT_LT(t->node()->localPosition().y, TextTipItem::RiseTo);
    }
    // Ages are now about 2.0, 1.7 and 1.4 seconds, so even the youngest has finished, been hidden
    // and gone back to its origin.
    Frames(0.8);
    // m_Items holds the idle toasts: three once all have finished, two after the next opening
    // takes one out.
    EXPECT_EQ(panel->m_Items.size(), 3u);
    for (TextTipItem* t : toasts) {
        EXPECT_FALSE(t->node()->activeSelf());
        EXPECT_EQ(t->node()->localPosition(), engine::Vector3(0, 0, 0));
    }
    // The panel itself stays open with nothing to show, so the next toast needs no new view.
    EXPECT_TRUE(ui->IsOpen(panel));

    ui->OpenPanel<TextTipsPanel>(Toast("四"));
    EXPECT_EQ(Toasts(panel).size(), 3u);  // an idle toast is reused
    EXPECT_EQ(panel->m_Items.size(), 2u);
}

TEST_F(TipsPanelsTest, DialogShowsItsTextAndTheCloseButtonOnlyWhenAsked) {
    int opened = 0;
    // The arguments are the text, whether to show the close button, the OK action and the action
    // run on opening. The OK action is left empty here.
    auto param = std::make_shared<CommonTipsPanelParam>(
        "数据异常，请重新启动！", false, engine::Action{},
        engine::Action::Keyed(&opened, [&opened] { ++opened; }));
    CommonTipsPanel* dialog = ui->OpenPanel<CommonTipsPanel>(param);
    Frame();
    auto* ctrl = dynamic_cast<CommonTipsPanelCtrl*>(dialog->mCtrlBase.Get());
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->ContentText->text(), "数据异常，请重新启动！");
    EXPECT_TRUE(ctrl->OkBtn->node()->activeInHierarchy());
    EXPECT_FALSE(ctrl->CloseBtn->node()->activeSelf());
    EXPECT_EQ(opened, 1);
    // This test installs no ad bridge that has a native ad ready, so the dialog must not claim to
    // show one.
    EXPECT_FALSE(dialog->nativeIsShowed());
    EXPECT_TRUE(dialog->Mask());
    // The manager's mask is moved under the dialog that asks for it.
    EXPECT_EQ(ui->m_Mask->node()->parent(), dialog->gameObject());
}

TEST_F(TipsPanelsTest, BothButtonsRunTheOkActionOnceAndClose) {
    int ok = 0;
    auto action = engine::Action::Keyed(&ok, [&ok] { ++ok; });
    CommonTipsPanel* dialog = ui->OpenPanel<CommonTipsPanel>(
        std::make_shared<CommonTipsPanelParam>("微信登录异常 请稍后再试", true, action));
    Frame();
    auto* ctrl = dynamic_cast<CommonTipsPanelCtrl*>(dialog->mCtrlBase.Get());
    EXPECT_TRUE(ctrl->CloseBtn->node()->activeSelf());
    // Opened again while shown: the handlers are not doubled.
    ui->OpenPanel<CommonTipsPanel>(
        std::make_shared<CommonTipsPanelParam>("恭喜您,提现成功!", true, action));
    // The close button runs the OK action too. Had the second opening added its handlers to the
    // first ones, this single tap would leave ok at 2.
    TapNode(ctrl->CloseBtn->node());
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(ui->IsOpen(dialog));

    // The closed dialog is opened once more and the earlier ctrl pointer is tapped, so the view
    // has to outlive closing. The count going from 1 to 2 shows the handlers were attached again
    // exactly once.
    ui->OpenPanel<CommonTipsPanel>(
        std::make_shared<CommonTipsPanelParam>("提现异常，请稍后重试。", false, action));
    TapNode(ctrl->OkBtn->node());
    EXPECT_EQ(ok, 2);
    EXPECT_FALSE(ui->IsOpen(dialog));
}

// An ad bridge whose native ad is ready, recording what the dialog asks of it.
struct NativeReadyZelmor : CZelmor {
    // Kept in call order, so the test can check the sequence as well as the number of calls.
    std::vector<std::string> calls;
    bool IsAvailableNative() override { return true; }
    // The overrides leave nativeIsShowed untouched, so its value in the test comes from the code
    // that calls them.
    void ShowNativeAD() override { calls.push_back("show"); }
    void HideNative() override { calls.push_back("hide"); }
    void LoadNativeAD() override { calls.push_back("load"); }
};

TEST_F(TipsPanelsTest, DialogShowsTheReadyNativeAdAndLoadsTheNextWhenItCloses) {
    auto bridge = std::make_unique<NativeReadyZelmor>();
    // Install takes ownership of the bridge, so a plain pointer is kept beforehand to read the
    // recording.
    NativeReadyZelmor* zelmor = bridge.get();
    CZelmor::Install(std::move(bridge));
    CommonTipsPanel* dialog =
        ui->OpenPanel<CommonTipsPanel>(std::make_shared<CommonTipsPanelParam>("网络异常", false));
    Frame();
    // Opened again while shown: still one ad.
    ui->OpenPanel<CommonTipsPanel>(std::make_shared<CommonTipsPanelParam>("网络异常", false));
    EXPECT_TRUE(dialog->nativeIsShowed());
    EXPECT_TRUE(zelmor->nativeIsShowed);
    EXPECT_EQ(zelmor->calls, std::vector<std::string>({"show"}));
    auto* ctrl = dynamic_cast<CommonTipsPanelCtrl*>(dialog->mCtrlBase.Get());
    TapNode(ctrl->OkBtn->node());
    EXPECT_FALSE(dialog->nativeIsShowed());
    EXPECT_FALSE(zelmor->nativeIsShowed);
    // The shown ad is hidden before the next is loaded, and each happens once although the dialog
    // was opened twice.
    EXPECT_EQ(zelmor->calls, std::vector<std::string>({"show", "hide", "load"}));
}

TEST_F(TipsPanelsTest, AVideoThatFailsToLoadFillsTheBarForFivePointOneSecondsThenToasts) {
    ZelmorAdListener listener;
    listener.OnRewardedFailed(static_cast<int>(GlobalEnum::AdsType::PassLevel),
                              platform::ScriptedAdNetwork::kNoFill);
    // The frame brings the view in. It fills at most about 0.003 of a 5.1 second bar, well within
    // the 0.01 allowed below.
    Frame();
    TipsVideoPanel* panel = ui->GetPanel<TipsVideoPanel>();
    ASSERT_TRUE(panel && ui->IsOpen(panel));
    auto* ctrl = dynamic_cast<TipsVideoPanelCtrl*>(panel->mCtrlBase.Get());
    ASSERT_NE(ctrl, nullptr);
    EXPECT_NEAR(ctrl->SliderPlanVideo->value(), 0.0f, 0.01f);
    // Half of 5.1 seconds, so the bar should stand at 0.5. The toast panel must not exist yet.
    Frames(2.55);
    EXPECT_NEAR(ctrl->SliderPlanVideo->value(), 0.5f, 0.02f);
    EXPECT_EQ(ui->GetPanel<TextTipsPanel>(), nullptr);
    // The total is now 5.15 seconds, just past the end of the bar, so the panel has closed and
    // handed over to the toast.
    Frames(2.6);
    EXPECT_FALSE(ui->IsOpen(panel));
    TextTipsPanel* toast = ui->GetPanel<TextTipsPanel>();
    ASSERT_NE(toast, nullptr);
    // The toast panel was opened for the first time during the frames above, so its view may need
    // one more.
    Frame();
    ASSERT_TRUE(toast->viewLoaded());
    auto* toastCtrl = dynamic_cast<TextTipsPanelCtrl*>(toast->mCtrlBase.Get());
    bool found = false;
    for (std::size_t i = 0; i < toastCtrl->TipsParentTrans->childCount(); ++i) {
        auto* item = toastCtrl->TipsParentTrans->GetChild(i)->GetComponent<TextTipItem>();
        // TipItem is not excluded here as it is in Toasts; asking for a running item with the
        // right text does the filtering.
        found = found ||
                (item && item->running() && item->m_Tip->text() == "广告还未准备好，请稍后重试！");
    }
    EXPECT_TRUE(found);
}

}  // namespace
