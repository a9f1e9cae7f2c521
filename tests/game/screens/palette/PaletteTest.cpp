/*
 * Tests the palette of the painting screen, a grid of colour cells over the paint groups of a
 * small generated picture. A test builds the picture first and then fills the palette, because the
 * grid's items point at groups taken from the paint root. From there it acts on single cells, by
 * switching a toggle or by painting and asking the cell to update its progress. A selection shows
 * in three places that have to agree: the cell's toggle, the paint root's neonNow and
 * PathConfig::SelectColorIndex.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UI.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/palette/Palette.h"
#include "tests/game/coloring/scene/PatternSpectrum.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace {

using namespace engine::ui;
using scenetest::kBlue;
using scenetest::kGreen;
using scenetest::kRed;

// Hangs the grid under a canvas of its own and collects in next the numbers that OnNextColor
// sends. gtest builds a new fixture for each test, so next starts empty.
class Palette : public scenetest::SceneTest {
protected:
    Palette() {
        engine::Node* canvasNode = engine::Node::Create("Canvas");
        canvasNode->AddComponent<Canvas>();
        view = engine::Node::Create("palette", canvasNode);
        RectTransform::Ensure(view).SetSizeDelta({1000, 1000});
        engine::Node* content = engine::Node::Create("content", view);
        RectTransform::Ensure(content).SetSizeDelta({0, 0});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = RectTransform::Of(content);
        auto* grid = view->AddComponent<GridView>();
        grid->cellSize = {120, 120};
        grid->columns = 8;
        adapter = view->AddComponent<ColorGridAdapter>();
        adapter->paintRoot = paint;
        EventManager::OnNextColor().AddEventHandler(
            engine::Delegate<void(int)>::Bind<&Palette::OnNext>(this));
    }

    void OnNext(int num) { next.push_back(num); }

    // The palette as the painting screen fills it: unfinished groups, first one selected.
    void Fill() {
        // Needs at least one unfinished group, since the first entry gives the selected colour.
        std::vector<GridItemModel> items;
        for (std::size_t i = 0; i < paint->paintGroup.size(); ++i) {
            GroupInfo* g = paint->paintGroup[i];
            if (g->drawnum < g->num) {
                // The model keeps the index within the whole picture, not the place in the grid:
                // with group 0 finished, positions 0 and 1 hold numbers 1 and 2.
                items.push_back({g, static_cast<int>(i)});
            }
        }
        // Written before the adapter gets its items, so the selection is already in place when
        // cells are bound to them.
        PathConfig::SelectColorIndex() = items.front().num;
        adapter->InitGridAdpter();
        adapter->OnDataRetrieved(items);
    }

    // Takes a grid position, not a colour number, and gives null where the adapter has no views
    // for it. After a removal the same position can stand for another colour, so look the cell up
    // again.
    ColorItem* Item(int position) {
        MyGridItemViewsHolder* holder = adapter->GetViews(position);
        return holder ? holder->colorItem : nullptr;
    }

    engine::Node* view = nullptr;
    ColorGridAdapter* adapter = nullptr;
    std::vector<int> next;
};

TEST_F(Palette, ContinuedPictureStartsAtTheFirstUnfinishedColour) {
    auto entry = scenetest::Entry(3, {0}, 33);
    Build(scenetest::GridPicture({kRed, kBlue, kGreen}), entry.get());
    Fill();
    ASSERT_EQ(adapter->Data.size(), 2u);
    ColorItem* first = Item(0);
    ASSERT_NE(first, nullptr);
    // Labels count from 1 and groups from 0, so group 1 reads "2".
    EXPECT_EQ(first->m_NumText->text(), "2");
    EXPECT_TRUE(first->m_Toggle->isOn());
    EXPECT_FALSE(Item(1)->m_Toggle->isOn());
    EXPECT_EQ(paint->neonNow, 1);
    EXPECT_EQ(PathConfig::SelectColorIndex(), 1);
}

TEST_F(Palette, SwitchingACellSelectsItsColourAndAnimates) {
    Build(scenetest::GridPicture({kRed, kBlue, kGreen}));
    Fill();
    Item(2)->m_Toggle->SetIsOn(true);
    EXPECT_EQ(paint->neonNow, 2);
    EXPECT_EQ(PathConfig::SelectColorIndex(), 2);
    EXPECT_FALSE(Item(0)->m_Toggle->isOn());
    // Long enough for both cells to end their animation: the chosen one grows to full size, the
    // one left behind shrinks to 0.8 and loses its highlight.
    host.Advance(0.4);
    EXPECT_NEAR(Item(2)->node()->localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(Item(0)->node()->localScale().x, 0.8f, 1e-4);
    EXPECT_NEAR(Item(2)->m_ColorProgressImage->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(Item(0)->m_ColorProgressImage->color.a, 0.0f, 1e-4);
}

TEST_F(Palette, FillFollowsThePaintedShareAndACompleteCellFliesAway) {
    Build(scenetest::GridPicture({kRed, kRed, kBlue}));
    Fill();
    ColorItem* red = Item(0);
    // Red has two cells in this picture, so one painted cell gives 1 / 2 = 0.5.
    paint->PaintAuto();
    red->UpDataProgress();
    EXPECT_FLOAT_EQ(red->m_ColorProgressImage->fillAmount(), 0.5f);
    EXPECT_TRUE(next.empty());

    paint->PaintAuto();
    red->UpDataProgress();
    EXPECT_EQ(next, (std::vector<int>{0}));  // at once
    engine::Node* clone = red->m_FlyoneClone.Get();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), view);
    // Read before time runs on, as the clone's height is later compared with where it started.
    const float startY = RectTransform::Of(clone)->anchoredPosition().y;
    host.Advance(0.5);
    EXPECT_EQ(red->m_NumText->color.a, 0.0f);  // the cell itself went transparent
    EXPECT_GT(RectTransform::Of(clone)->anchoredPosition().y, startY + 100);
    // By now 1.2 seconds have passed since the cell was completed, and the handle to the clone
    // reads as empty.
    host.Advance(0.7);
    EXPECT_FALSE(red->m_FlyoneClone);
}

TEST_F(Palette, LeavingThePictureDestroysTheClone) {
    Build(scenetest::GridPicture({kRed, kBlue}));
    Fill();
    // Red has a single cell here, so one step completes it and sends the clone off.
    paint->PaintAuto();
    Item(0)->UpDataProgress();
    ASSERT_TRUE(Item(0)->m_FlyoneClone);
    EventManager::OnBackMainPanel().BroadCastEvent();
    host.RunFrames(1);
    EXPECT_FALSE(Item(0)->m_FlyoneClone);
}

TEST_F(Palette, RemovingAnEntryRebindsTheCellsBehindIt) {
    Build(scenetest::GridPicture({kRed, kBlue, kGreen}));
    Fill();
    // Removal goes by position, so the colour number is first turned into one.
    adapter->RemoveAt(adapter->IndexOfNum(0));
    ASSERT_EQ(adapter->Data.size(), 2u);
    EXPECT_EQ(Item(0)->m_NumText->text(), "2");
    EXPECT_EQ(adapter->IndexOfNum(0), -1);
    // Number 2 moved from position 2 to position 1, while its number stayed the same.
    EXPECT_EQ(adapter->IndexOfNum(2), 1);
}

// The ink of the middle of a cell's pattern swatch, 0 to 1, as its texture holds it.
std::vector<float> SwatchInk(const ColorItem& item) {
    const engine::Texture& tex = *item.m_PatternImage->sprite->texture();
    constexpr int kSide = 48;
    const int x0 = (tex.width() - kSide) / 2;
    const int y0 = (tex.height() - kSide) / 2;
    std::vector<float> ink;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Row by row, so pixel (x, y) lands at y * 48 + x; the caller passes the same 48 to
            // SpectralDistance.
            ink.push_back(static_cast<float>(tex.GetPixel(x0 + x, y0 + y).a) / 255.0f);
        }
    }
    return ink;
}

// With the colour-blind aid on, two cells show patterns that differ however their tiles fall,
// in an ink that stands out on their colours; a cell bound to another colour takes that
// colour's pattern, and the switch hides and shows them all at once.
TEST_F(Palette, TheColourBlindAidGivesEachCellItsColoursPattern) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    Build(scenetest::GridPicture({{1.0f, 0.9f, 0.3f, 1}, {0.1f, 0.1f, 0.5f, 1}, kGreen}));
    Fill();
    EXPECT_FALSE(Item(0)->m_PatternImage->node()->activeSelf()) << "off by default";

    player.OnChangePatternAidState(true);
    ColorItem* light = Item(0);
    ColorItem* dark = Item(1);
    ASSERT_TRUE(light->m_PatternImage->node()->activeSelf());
    ASSERT_TRUE(dark->m_PatternImage->node()->activeSelf());
    const std::vector<float> first = SwatchInk(*light);
    const std::vector<float> second = SwatchInk(*dark);
    EXPECT_GT(scenetest::SpectralDistance(first, second, 48), 0.3);
    EXPECT_LT(light->m_PatternImage->color.r, 0.5f) << "dark ink over the light yellow";
    EXPECT_GT(dark->m_PatternImage->color.r, 0.5f) << "white ink over the dark blue";

    // Kept from before the removal: position 0 is then bound to the dark blue and has to show this
    // same sprite object.
    const auto secondSprite = dark->m_PatternImage->sprite;
    adapter->RemoveAt(adapter->IndexOfNum(0));
    EXPECT_EQ(Item(0)->m_PatternImage->sprite, secondSprite);

    player.OnChangePatternAidState(false);
    EXPECT_FALSE(Item(0)->m_PatternImage->node()->activeSelf());
    EXPECT_FALSE(Item(1)->m_PatternImage->node()->activeSelf());
}

}  // namespace
