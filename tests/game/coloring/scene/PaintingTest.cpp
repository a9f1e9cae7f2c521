/*
 * Exercises painting on a built scene: automatic painting, taps that paint in portions, long
 * presses that pick a colour, and the hint's zoom. A test builds a small grid picture, selects a
 * colour with showGroup, then drives the paint root directly or sends touches through an
 * InputRoot. Results are read from block state, the entry's record and the events the fixture
 * collects. Group and block indices count from 0, while drawNeon takes the number as text counted
 * from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "game/coloring/scene/CShowOne.h"
#include "game/coloring/scene/InputRoot.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/StoreBackend.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

// Collects the painting events. The lists and the click count stay empty unless the test calls
// Listen before it acts.
class Painting : public SceneTest {
protected:
    // The count is copied when the event fires, so the list shows how it grew; -1 marks an event
    // without a group.
    void OnDone(int num, GroupInfo* group) { done.emplace_back(num, group ? group->drawnum : -1); }
    void OnToggle(int index) { toggled.push_back(index); }
    void OnClick(engine::input::GestureRecognizer*) { ++clicks; }

    void Listen() {
        EventManager::OnDoneColor().AddEventHandler(
            engine::Delegate<void(int, GroupInfo*)>::Bind<&Painting::OnDone>(this));
        EventManager::OnSetSelectColorToggle().AddEventHandler(
            engine::Delegate<void(int)>::Bind<&Painting::OnToggle>(this));
        EventManager::OnClickMB().AddEventHandler(
            engine::Delegate<void(engine::input::GestureRecognizer*)>::Bind<&Painting::OnClick>(
                this));
    }

    // Taps the screen's centre through the gesture recognisers.
    void TapScreen() {
        host.touches().Tap({720, 1280});
        // Runs the frames that deliver the tap and lets the recogniser finish before the next one.
        host.Advance(0.2);
    }

    InputRoot* MakeInput() {
        auto* input = engine::Node::Create("InputRoot")->AddComponent<InputRoot>();
        // The paint root is assigned before InitInputRoot, so the input is set up with its target
        // in place.
        input->paintRoot = paint;
        input->InitInputRoot();
        return input;
    }

    std::vector<std::pair<int, int>> done;
    std::vector<int> toggled;
    int clicks = 0;
};

TEST_F(Painting, CoatPortionsSpreadTheRestOverTenTaps) {
    bool someRestUnassigned = false;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        paint->SeedRandom(seed);
        // 25 blocks over ten taps give a base of 2 each and a rest of 5, which random draws hand
        // out as extras.
        paint->CalculateNumberOfCoats(25);
        ASSERT_EQ(paint->allBlockCount.size(), 10u);
        int extras = 0;
        for (int portion : paint->allBlockCount) {
            EXPECT_GE(portion, 2);
            extras += portion - 2;
        }
        EXPECT_LE(extras, 5);
        someRestUnassigned = someRestUnassigned || extras < 5;
    }
    // What the draws leave of the pool is not handed to the last portion.
    EXPECT_TRUE(someRestUnassigned);
    // With fewer than ten blocks there is one portion of 1 per block, and with none the list is
    // empty.
    paint->CalculateNumberOfCoats(7);
    EXPECT_EQ(paint->allBlockCount, std::vector<int>(7, 1));
    paint->CalculateNumberOfCoats(0);
    EXPECT_TRUE(paint->allBlockCount.empty());
    // The calculation also resets the stored tap counter; the default of -1 tells a stored 0 from
    // a missing key.
    EXPECT_EQ(StoreBackend::Prefs().GetInt("onClickNum", -1), 0);
}

TEST_F(Painting, AutoPaintGoesFromTheEndOfTheColoursList) {
    Listen();
    auto entry = Entry(5);
    Build(GridPicture({kRed, kBlue, kRed, kRed, kBlue}), entry.get());
    paint->showGroup(0);
    paint->PaintAuto();
    paint->PaintAuto();
    EXPECT_TRUE(paint->FindBlock(3)->beShow);
    EXPECT_TRUE(paint->FindBlock(2)->beShow);
    EXPECT_FALSE(paint->FindBlock(0)->beShow);
    EXPECT_EQ(entry->Record(), (std::vector<int>{3, 2}));
    // Each event already counts the block just painted: 1 after block 3, then 2 after block 2.
    EXPECT_EQ(done, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
    paint->PaintAuto();
    paint->PaintAuto();  // red is complete: nothing more
    EXPECT_EQ(entry->Record(), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(paint->paintGroup[0]->drawnum, 3);
    EXPECT_EQ(paint->layerScenes().front().drawNum, 3);
}

TEST_F(Painting, PaintingShowsColourHidesNumberAndDissolvesThePiece) {
    Build(GridPicture({kRed, kBlue}));
    paint->showGroup(1);
    ASSERT_TRUE(paint->drawNeon("2"));
    const auto& layer = paint->layerScenes().front();
    // The mesh holds four vertices per block and four floats per vertex, so 4 * 4 + 3 is the last
    // float of block 1's first vertex. It turns to 1 for the painted block, while block 0 keeps 0.
    EXPECT_EQ(layer.meshShow->uvs(1)[4 * 4 + 3], 1.0f);
    EXPECT_EQ(layer.meshShow->uvs(1)[3], 0.0f);
    host.RunFrames(1);
    const auto& idx = layer.meshTxt[0]->triangles();
    // A label takes six indices. Zeroing entries 6 to 11 collapses block 2's two triangles, hiding
    // its number without shifting the other labels in the buffer.
    EXPECT_TRUE(std::all_of(idx.begin() + 6, idx.begin() + 12, [](auto i) { return i == 0; }));
    EXPECT_FALSE(std::all_of(idx.begin(), idx.begin() + 6, [](auto i) { return i == 0; }));
    CShowOne* effect = paint->FindBlock(1)->showone.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->stat, 1);
    EXPECT_LT(effect->mat->GetFloat("_Amount"), 1.0f);
    host.Advance(0.3);  // 20 t^2 passes 1.1 after about 0.2345 s
    EXPECT_FALSE(paint->FindBlock(1)->mcollider);
    EXPECT_TRUE(paint->needMustSavePic);
}

TEST_F(Painting, UnknownBlockNumbersPaintNothing) {
    LogCapture log;
    auto entry = Entry(1);
    Build(GridPicture({kRed}), entry.get());
    EXPECT_FALSE(paint->drawNeon("9"));
    EXPECT_FALSE(paint->drawNeon("x"));
    EXPECT_TRUE(entry->Record().empty());
    // The number in the message is the index, one below the text passed in: "9" is logged as 8.
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const LogLine& l) {
        return l.level == LogLevel::Error && l.text == "怎么没这个编号呢.8";
    }));
}

TEST_F(Painting, AutoPaintSkipsBlocksWithoutPieces) {
    auto entry = Entry(2);
    // The last argument builds the blocks without pieces, so PaintAuto finds none it can paint and
    // records nothing.
    Build(GridPicture({kRed, kRed}), entry.get(), false);
    paint->showGroup(0);
    paint->PaintAuto();
    EXPECT_TRUE(entry->Record().empty());
}

TEST_F(Painting, ProgressStaysBelowFullWithALargerServerCount) {
    auto entry = Entry(4);
    Build(GridPicture({kRed, kRed, kRed}), entry.get());
    paint->showGroup(0);
    for (int i = 0; i < 5; ++i) {
        paint->PaintAuto();
    }
    // The entry expects 4 blocks but the picture has 3, so painting them all gives 3 / 4 = 75
    // percent and the state never reaches complete.
    EXPECT_FLOAT_EQ(entry->Prog(), 75.0f);
    EXPECT_EQ(entry->State(), GlobalEnum::MainItemState::HasProgress);
}

TEST_F(Painting, TapsPaintTheirPortionAndTheEleventhRepeatsTheTenth) {
    Listen();
    MakeInput();
    auto entry = Entry(40);
    Build(GridPicture(std::vector<PictureColor>(40, kRed)), entry.get());
    // 40 divides evenly by ten, so there is no rest to draw and the tap counts below don't depend
    // on the random seed.
    paint->CalculateNumberOfCoats(40);  // ten portions of 4
    paint->showGroup(0);
    for (int tap = 1; tap <= 9; ++tap) {
        TapScreen();
    }
    EXPECT_EQ(clicks, 9);
    EXPECT_EQ(entry->Record().size(), 36u);
    EXPECT_EQ(entry->Record().front(), 39);
    // Nine taps of 4 made 36. With the last portion cut to 2, the tenth tap reaches 38 and the
    // eleventh, reusing that portion, reaches 40.
    paint->allBlockCount.back() = 2;  // make the tenth portion recognisable
    TapScreen();
    EXPECT_EQ(entry->Record().size(), 38u);
    TapScreen();
    EXPECT_EQ(entry->Record().size(), 40u);
    EXPECT_EQ(StoreBackend::Prefs().GetInt("onClickNum", 0), 11);
    TapScreen();  // nothing left: still counted and reported
    EXPECT_EQ(clicks, 12);
}

TEST_F(Painting, TapWithoutSelectionOrBlocksOnlyCounts) {
    Listen();
    MakeInput();
    auto entry = Entry(0);
    Build(GridPicture({}), entry.get());
    paint->CalculateNumberOfCoats(0);
    // With no blocks and no portions the tap must not index the empty list, yet it still raises
    // the click event and advances the stored counter.
    TapScreen();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(StoreBackend::Prefs().GetInt("onClickNum", 0), 1);
}

TEST_F(Painting, TapsBeforeAPictureAreIgnored) {
    Listen();
    MakeInput();
    TapScreen();
    // Nothing was built, so the tap isn't even reported, unlike one on an empty picture.
    EXPECT_EQ(clicks, 0);
}

TEST_F(Painting, LongPressPicksTheNearestOtherColourWithinReach) {
    Listen();
    // Red blocks at columns 0 and 7 of row 0, blue at column 3.
    std::vector<PictureColor> colors(8, kGreen);
    colors[0] = kRed;
    colors[3] = kBlue;
    colors[7] = kRed;
    Build(GridPicture(colors), nullptr);  // red 1, green 2, blue 3
    paint->showGroup(1);                  // green selected: green never answers
    // The reach is measured in world units, so the distances below are divided by this scale to
    // place them in picture units.
    const float s = paint->layerScenes().front().layerObj->localScale().x;  // world per unit

    // On the blue block.
    paint->longclickCheck(ScreenOf(WorldOf({3.45f, 0.45f})));
    // Beside green blocks only, 1.4 world units right of blue's right edge (x = 3.9).
    paint->longclickCheck(ScreenOf(WorldOf({3.9f + 1.4f / s, 0.45f})));
    // 1.6 world units above the blue block, over nothing.
    const float above = 0.9f + 1.6f / s;
    paint->longclickCheck(ScreenOf(WorldOf({3.45f, above})));
    // Two answers from three presses: 1.4 world units is within reach and 1.6 is not.
    EXPECT_EQ(toggled, (std::vector<int>{2, 2}));
    // The hit position is the nearest point on the blue block, its right edge, not the point
    // pressed.
    EXPECT_NEAR(paint->hitPos.x, WorldOf({3.9f, 0}).x, 1e-3);

    // The selected colour does not answer: on blue with blue selected, the green neighbour does.
    paint->showGroup(2);
    // Green blocks 2 and 4 both end 0.55 units away, at x = 2.9 and x = 4.0, far nearer than
    // either red block.
    paint->longclickCheck(ScreenOf(WorldOf({3.45f, 0.45f})));
    EXPECT_EQ(toggled, (std::vector<int>{2, 2, 1}));
}

TEST_F(Painting, LongPressGestureReachesTheHitTest) {
    Listen();
    MakeInput();
    Build(GridPicture({kRed, kBlue}), nullptr);
    paint->showGroup(0);
    const engine::Vector3 at = ScreenOf(WorldOf({1.45f, 0.45f}));
    host.touches().LongPress({at.x, at.y}, 0.8);
    host.Advance(1.0);
    EXPECT_EQ(toggled, (std::vector<int>{1}));
}

TEST_F(Painting, HintZoomsToTheLastUnpaintedLabelInAThirdOfASecond) {
    std::vector<PictureColor> colors(64, kRed);
    colors[27] = kBlue;  // near the middle: (3, 3)
    Build(GridPicture(colors), nullptr);
    EXPECT_FALSE(paint->hint(1));  // nothing selected
    paint->showGroup(1);
    ASSERT_TRUE(paint->hint(1));
    EXPECT_FLOAT_EQ(paint->sizeStep, 15.0f);
    // The zoom is complete after a third of a second, but hinted stays set until the rest of the
    // flight ends.
    host.Advance(1.0 / 3.0 + 0.02);
    EXPECT_FLOAT_EQ(paint->neonRoot->localScale().x, 15.0f);
    EXPECT_TRUE(paint->hinted);
    host.Advance(1.0);
    EXPECT_FALSE(paint->hinted);
    const engine::Vector3 label = WorldOf({3.45f, 3.45f});
    EXPECT_NEAR(label.x, 0.0f, 1e-3);
    EXPECT_NEAR(label.y, 0.0f, 1e-3);
}

TEST_F(Painting, HintKeepsThePictureCoveringItsRectangle) {
    std::vector<PictureColor> colors(64, kRed);
    colors[0] = kBlue;  // bottom left corner block, its label close to the corner
    auto head = GridPicture(colors);
    // Moved before Build, so the scene is made with the label here. Centring it at full zoom would
    // pull the picture's corner inside the rectangle.
    head->headsDict["blocks"].txtPos[0] = {0.1f, 0.1f, 0};
    Build(head, nullptr);
    paint->showGroup(0);
    ASSERT_TRUE(paint->hint(1));
    host.Advance(1.5);
    // The picture's bottom-left corner sits on the rectangle's corner.
    const engine::Vector3 corner = paint->neonRoot->TransformPoint(paint->v3LT);
    const engine::Vector3 other = paint->neonRoot->TransformPoint(paint->v3RB);
    // Only the left and bottom edges are pinned, as those are the sides that centring this label
    // would uncover.
    EXPECT_NEAR(corner.x, paint->rectLeftTop.x, 1e-3);
    EXPECT_NEAR(other.y, paint->rectRightBottom.y, 1e-3);
}

}  // namespace
}  // namespace scenetest
