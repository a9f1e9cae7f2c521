// The palette of the game screen: taps on its cells, the selection's animation on the virtual
// clock, and the cells as drawn.
#include <cmath>
#include <cstdlib>

#include "game/framework/config/PathConfig.h"
#include "platform/egl/HeadlessGraphics.h"
#include "tests/game/screens/main/GameScreenFixture.h"
#include "tests/game/screens/main/PaletteProbe.h"

namespace {

class GamePaletteTest : public GameScreenTest {
protected:
    // The game screen with its palette filled and the first animation over.
    UiMainPanel* OpenPainting() {
        MakeCatalogue(3);
        UiMainPanel* panel = OpenMain();
        host.Advance(0.6 + 0.4);
        return panel;
    }

    static double Now() { return engine::Time::Current().time; }
};

float Scale(const ColorItem* cell) {
    return cell->node()->localScale().x;
}

float FillAlpha(const ColorItem* cell) {
    return cell->m_ColorProgressImage->color.a;
}

TEST_F(GamePaletteTest, TappingACellSelectsItsColourInTheScene) {
    UiMainPanel* panel = OpenPainting();
    ASSERT_EQ(SelectedPosition(*panel), 0);
    ColorItem* cell = PaletteCell(*panel, 3);
    ASSERT_NE(cell, nullptr);
    TapCell(*cell, Now());
    EXPECT_EQ(SelectedPosition(*panel), 3);
    EXPECT_EQ(PathConfig::SelectColorIndex(), 3);
    EXPECT_EQ(scene->neonNow, 3);
    EXPECT_FALSE(PaletteCell(*panel, 0)->m_Toggle->isOn());

    // A second tap on the selected cell keeps it selected.
    TapCell(*cell, Now());
    EXPECT_EQ(SelectedPosition(*panel), 3);
    EXPECT_EQ(scene->neonNow, 3);
    host.Advance(0.4);
    EXPECT_NEAR(Scale(cell), 1.0f, 1e-4);
    EXPECT_NEAR(FillAlpha(cell), 0.5f, 1e-4);
}

// The switched-on cell grows to full size and shows its fill at half opacity; the one switched
// off shrinks and hides its fill; both over 0.3 seconds, not at once.
TEST_F(GamePaletteTest, SelectionAnimatesScaleAndFillOpacityOverTime) {
    struct Track {
        const char* name;
        int position;
        float fromScale, toScale, fromAlpha, toAlpha;
    };
    const Track tracks[] = {
        {"switched on", 2, 0.8f, 1.0f, 0.0f, 0.5f},
        {"switched off", 0, 1.0f, 0.8f, 0.5f, 0.0f},
    };
    UiMainPanel* panel = OpenPainting();
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.name);
        EXPECT_NEAR(Scale(PaletteCell(*panel, t.position)), t.fromScale, 1e-4);
        EXPECT_NEAR(FillAlpha(PaletteCell(*panel, t.position)), t.fromAlpha, 1e-4);
    }
    TapCell(*PaletteCell(*panel, 2), Now());
    const auto between = [](float v, float a, float b) {
        return v > std::fmin(a, b) + 0.02f && v < std::fmax(a, b) - 0.02f;
    };
    host.Advance(0.14);
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.name);
        const ColorItem* cell = PaletteCell(*panel, t.position);
        EXPECT_TRUE(between(Scale(cell), t.fromScale, t.toScale)) << Scale(cell);
        EXPECT_TRUE(between(FillAlpha(cell), t.fromAlpha, t.toAlpha)) << FillAlpha(cell);
    }
    host.Advance(0.2);
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.name);
        const ColorItem* cell = PaletteCell(*panel, t.position);
        EXPECT_NEAR(Scale(cell), t.toScale, 1e-4);
        EXPECT_NEAR(FillAlpha(cell), t.toAlpha, 1e-4);
    }
}

TEST_F(GamePaletteTest, ContinuedPictureSelectsItsFirstUnfinishedColourInPaletteAndScene) {
    MakeCatalogue(3);
    MainItemData* second = catalogue.AllData()[1].get();
    for (int no = 0; no < 4; ++no) {
        second->OnChangeState(no);  // colour 1 complete
    }
    UiMainPanel* panel = OpenMain();
    host.Advance(1.0);
    ASSERT_NE(PaletteCell(*panel, 0), nullptr);
    EXPECT_EQ(PaletteCell(*panel, 0)->m_NumText->text(), "2");
    EXPECT_EQ(SelectedPosition(*panel), 0);
    EXPECT_EQ(scene->neonNow, 1);
}

// The cell left behind by a completed colour shows the next colour, not a blank.
TEST_F(GamePaletteTest, CellOfACompletedColourShowsTheColourThatMovedIn) {
    UiMainPanel* panel = OpenPainting();
    for (int k = 0; k < scene->groupSizes[0]; ++k) {
        scene->PaintAuto();
    }
    host.Advance(0.5);  // the clone is flying
    ColorItem* cell = PaletteCell(*panel, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_NumText->text(), "2");
    EXPECT_TRUE(cell->m_Toggle->isOn());
    EXPECT_EQ(cell->m_ColorBgImage->color.a, 1.0f);
    EXPECT_EQ(cell->m_NumText->color.a, 1.0f);
    EXPECT_EQ(FlyAwayCount(*panel), 1u);
}

// The GPU renderer for one test, handed back before it goes.
struct RendererInUse {
    explicit RendererInUse(platform::Renderer& renderer) {
        engine::RenderSystem::Current().SetRenderer(&renderer);
    }
    ~RendererInUse() { engine::RenderSystem::Current().SetRenderer(nullptr); }
    RendererInUse(const RendererInUse&) = delete;
    RendererInUse& operator=(const RendererInUse&) = delete;
};

// Pixels of a cell's box that differ from the palette card around it.
int CellInk(const platform::Image& shot, const ColorItem& cell) {
    const engine::Vector2 c = CellCentreOnScreen(cell);
    const int cx = static_cast<int>(c.x);
    const int cy = shot.height - 1 - static_cast<int>(c.y);  // rows run top down
    const int half = 97;
    const auto at = [&](int x, int y) {
        return &shot.rgba[4 * (static_cast<std::size_t>(y) * shot.width + x)];
    };
    const std::uint8_t* card = at(cx - half, cy - half);
    int ink = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
        for (int x = cx - half; x <= cx + half; ++x) {
            const std::uint8_t* p = at(x, y);
            const int d =
                std::abs(p[0] - card[0]) + std::abs(p[1] - card[1]) + std::abs(p[2] - card[2]);
            ink += d > 24 ? 1 : 0;
        }
    }
    return ink;
}

TEST_F(GamePaletteTest, SelectedCellIsDrawnLargerWithItsRing) {
    platform::HeadlessGraphics graphics{true};
    if (!graphics.HasGpu()) {
        GTEST_SKIP() << graphics.Reason();
    }
    const RendererInUse inUse(graphics.GetRenderer());
    UiMainPanel* panel = OpenPainting();
    host.RunFrames(1);
    const platform::Image before = engine::RenderSystem::Current().ReadScreen();
    ASSERT_FALSE(before.Empty());
    const int selected = CellInk(before, *PaletteCell(*panel, 0));
    const int unselected = CellInk(before, *PaletteCell(*panel, 1));
    // The ring of radius 93 against a colour of radius 66: about 13 000 pixels more.
    EXPECT_GT(selected, unselected + 8000) << selected << " vs " << unselected;

    TapCell(*PaletteCell(*panel, 1), Now());
    host.Advance(0.4);
    const platform::Image after = engine::RenderSystem::Current().ReadScreen();
    EXPECT_GT(CellInk(after, *PaletteCell(*panel, 1)),
              CellInk(after, *PaletteCell(*panel, 0)) + 8000);
    EXPECT_NEAR(CellInk(after, *PaletteCell(*panel, 1)), selected, 1500);
}

}  // namespace
