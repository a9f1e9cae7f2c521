// The catalogue under the desktop's mouse: the wheel scrolls it and opens nothing, and a quick
// released drag flings it on.
#include "engine/ui/GridView.h"
#include "engine/ui/UI.h"
#include "game/screens/main/MainPanelGridAdapter.h"
#include "game/screens/main/UiMainItem.h"
#include "tests/game/screens/main/GameScreenFixture.h"

namespace {

class CatalogueMouse : public GameScreenTest {
protected:
    void SetUp() override {
        MakeCatalogue(40);
        UiMainPanel* panel = OpenMain();
        panel->m_Ctrl->BackBtn->Click();  // the catalogue comes back
        host.RunFrames(3);
        grid = panel->m_Ctrl->GridAdapter->grid();
        ASSERT_NE(grid, nullptr);
        scroll = grid->node()->GetComponent<engine::ui::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
    }
    float ContentY() const { return scroll->content->anchoredPosition().y; }
    // The middle of a shown cell's button, in screen pixels.
    platform::Point CellPoint(int index) {
        engine::ui::UISystem::Current().LayoutAll();
        engine::Node* button =
            MainGridItemViewsHolder::For(grid->CellFor(index)).MainItem->m_ItemBtn->node();
        auto* rt = engine::ui::RectTransform::Of(button);
        const engine::Vector3 c =
            engine::ui::Canvas::RootOf(button)->NodeToCanvas(button).MultiplyPoint3x4(
                {rt->rect().x + rt->rect().width / 2, rt->rect().y + rt->rect().height / 2, 0});
        return {c.x + 720.0f, c.y + 1280.0f};
    }
    std::size_t Opened() const { return scene->started.size() + scene->showBuilds.size(); }

    engine::ui::GridView* grid = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
};

TEST_F(CatalogueMouse, TheWheelOverAPictureScrollsAndOpensNothing) {
    const platform::Point over = CellPoint(0);
    const std::size_t opened = Opened();
    const float top = ContentY();
    host.touches().Wheel(over, -2);
    host.RunFrames(2);
    EXPECT_EQ(Opened(), opened) << "a wheel turn is no tap";
    EXPECT_GT(ContentY(), top) << "down the list";
    host.touches().Wheel(over, 2);
    host.RunFrames(2);
    EXPECT_FLOAT_EQ(ContentY(), top);
    EXPECT_EQ(Opened(), opened);

    // The same point tapped does open the picture.
    host.touches().Tap(over);
    host.Advance(0.2);
    EXPECT_EQ(Opened(), opened + 1);
}

TEST_F(CatalogueMouse, AQuickReleasedDragFlingsOnAndSlowsDown) {
    // A mouse flick as the window reports it: motion every 8 ms, the last ones and the release
    // handled in one frame.
    const platform::Point from = CellPoint(0);
    const double t0 = host.clock().Now() + 0.001;
    const int id = host.touches().NewFingerId();
    host.touches().Schedule({id, platform::TouchPhase::Began, from.x, from.y, t0});
    for (int i = 1; i <= 4; ++i) {
        host.touches().Schedule(
            {id, platform::TouchPhase::Moved, from.x, from.y + 30.0f * i, t0 + 0.008 * i});
    }
    host.touches().Schedule({id, platform::TouchPhase::Ended, from.x, from.y + 120, t0 + 0.032});
    host.Advance(0.04);
    const float released = ContentY();
    EXPECT_GT(released, 50.0f);
    float last = released;
    float lastStep = 1e9f;
    for (int frame = 0; frame < 15; ++frame) {
        host.RunFrames(1);
        const float step = ContentY() - last;
        EXPECT_GT(step, 0.0f) << "still scrolling at frame " << frame;
        EXPECT_LE(step, lastStep) << "slowing down at frame " << frame;
        lastStep = step;
        last = ContentY();
    }
    EXPECT_GT(last - released, 300.0f);
}

}  // namespace
