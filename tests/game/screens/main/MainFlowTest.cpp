// Whole flows of the game screen on the headless host with the virtual clock.
#include "game/screens/main/UiMainPanel.h"

#include "engine/ui/GridView.h"
#include "game/coloring/PictureLoader.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/utils/Tools.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/LoadingPanel.h"
#include "game/screens/main/MainPanelGridAdapter.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/screens/main/ShowMode.h"
#include "game/screens/main/UiMainItem.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/screens/main/GameScreenFixture.h"
#include "tests/game/screens/main/PaletteProbe.h"

namespace {

// With pictures 1, 2 and 3 all unfinished, the one before the last is 2. The size is asserted
// first because the next line reads the first element.
TEST_F(GameScreenTest, OpeningStartsTheOneBeforeTheLastUnfinishedPicture) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    ASSERT_TRUE(panel->isOpen());
    ASSERT_EQ(scene->started.size(), 1u);
    EXPECT_EQ(scene->started[0]->CId(), 2);
    EXPECT_EQ(UiMainPanel::cid(), 2);
    EXPECT_EQ(panel->MainState(), GlobalEnum::MainState::OnLevel);
    // The catalogue grid holds every offered picture.
    ASSERT_NE(panel->m_Ctrl->GridAdapter, nullptr);
    EXPECT_EQ(panel->m_Ctrl->GridAdapter->Data.size(), 3u);
}

// One unfinished picture has none before it, so opening the panel must leave the scene alone.
TEST_F(GameScreenTest, FewerThanTwoUnfinishedPicturesStartNothing) {
    MakeCatalogue(1);
    OpenMain();
    EXPECT_TRUE(scene->started.empty());
}

TEST_F(GameScreenTest, SceneReadyFillsThePaletteAndSelectsTheFirstColour) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    // Passes the half second after which the scene reports ready; before that the palette has not
    // been told to fill.
    host.Advance(0.6);
    // These are group ids counted from 0, not the numbers written on the cells, which start at 1.
    EXPECT_EQ(PaletteNums(*panel), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(PathConfig::SelectColorIndex(), 0);
    EXPECT_EQ(scene->neonNow, 0);
    EXPECT_EQ(SelectedPosition(*panel), 0);
}

TEST_F(GameScreenTest, ContinuedPictureLeavesCompletedColoursOut) {
    MakeCatalogue(3);
    // Index 1 is picture 2, the one that opening will start. Its blocks must be recorded before
    // `OpenMain`, since the scene reads the record when it builds.
    MainItemData* second = catalogue.AllData()[1].get();
    for (int no = 0; no < 4; ++no) {
        second->OnChangeState(no);  // colour 1 complete
    }
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    EXPECT_EQ(PaletteNums(*panel), (std::vector<int>{1, 2, 3, 4, 5}));
    // The scene gets the group id and not the palette position: the first cell now stands for
    // group 1.
    EXPECT_EQ(scene->neonNow, 1);
}

// Ten taps of the share table finish a picture of 25 blocks; the end runs on the clock.
TEST_F(GameScreenTest, TenTapsFinishThePictureThenClearAndShowMode) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    MainItemData* painting = scene->item;
    // Saves made while the picture was being opened are left out, so the check below counts just
    // the one at the finish.
    const int savesBefore = scene->saves;
    EXPECT_EQ(TapUntilFinished(), 10);
    // Taps do not move the virtual clock, so this is the moment of the last block and the delays
    // below are measured from it.
    const double end = FakeScene::Now();
    EXPECT_EQ(panel->finishedItem(), painting);
    EXPECT_EQ(scene->saves, savesBefore + 1);
    EXPECT_EQ(PlayerDataMgr::Instance().TotalFinishNum(), 1);
    EXPECT_EQ(PlayerDataMgr::Instance().TodayFinishNum(), 1);
    // The last colour stays in the strip.
    EXPECT_EQ(PaletteNums(*panel), (std::vector<int>{5}));

    // Stops just short of the 0.8 seconds at which the scene is cleared; the next step goes to
    // 0.83.
    host.Advance(0.78);
    EXPECT_TRUE(scene->clears.empty());
    host.Advance(0.05);
    ASSERT_EQ(scene->clears.size(), 1u);
    // The clear falls on a frame and not on an exact instant, hence the small tolerance.
    EXPECT_NEAR(scene->clears[0] - end, 0.8, 0.021);
    // Now at 1.73 seconds with nothing shown yet; the next step reaches 1.83, so the finished
    // picture is built between the two.
    host.Advance(0.9);
    EXPECT_TRUE(scene->showBuilds.empty());
    host.Advance(0.1);
    ASSERT_EQ(scene->showBuilds.size(), 1u);
    EXPECT_EQ(scene->showBuilds[0], painting);
    // The finishing flow asks for the blocks alone, unlike a picture opened from the catalogue.
    EXPECT_TRUE(scene->blocksOnly);
    // The viewer's view template arrives in a later frame, as it does for the main panel.
    host.RunFrames(2);
    auto* viewer = UIManager::Instance()->GetPanel<PicShowPanel>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isOpen());
    EXPECT_EQ(viewer->m_Param->PicSence, GlobalEnum::PicSence::Game);
    EXPECT_TRUE(viewer->DownloadShown());
}

// Completing the selected colour: with automatic selection the colour that moved into its
// place (or the first cell at the strip's end) is selected; without it nothing is.
TEST_F(GameScreenTest, CompletedColourLeavesThePalette) {
    struct Case {
        const char* name;
        bool autoSelect;
        int completed;  // palette position selected and painted to the end
        int expectSelected;
        int expectNeon;
    };
    // Completing position 2 moves group 3 into its place, so position 2 stays selected with group
    // 3. Completing position 5 leaves nothing after it, so selection goes back to position 0. With
    // automatic selection off no cell is selected, yet the scene keeps group 2 because no new
    // group was sent to it.
    const Case cases[] = {
        {"auto, middle", true, 2, 2, 3},
        {"auto, last cell", true, 5, 0, 0},
        {"off, middle", false, 2, -1, 2},
    };
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataMgr::Instance().OnChangeAutoSelectState(c.autoSelect);
        MainItemData* item = catalogue.AllData()[1].get();
        // The record is emptied before `Build` reads it, or blocks painted in the previous case
        // would start out painted.
        item->ClearData();
        // Built directly rather than through `StartNewGame`, so the event below can refill the
        // palette at once.
        scene->Build(item);
        EventManager::OnShowSelectColor().BroadCastEvent();
        ASSERT_NE(PaletteCell(*panel, c.completed), nullptr);
        PaletteCell(*panel, c.completed)->OnSetToggle(true);
        // A position can index `groupSizes` here because the palette is full, so position and
        // group id agree. The last colour takes five steps, the others four.
        for (int k = 0; k < scene->groupSizes[static_cast<std::size_t>(c.completed)]; ++k) {
            scene->PaintAuto();
        }
        std::vector<int> expected = {0, 1, 2, 3, 4, 5};
        expected.erase(expected.begin() + c.completed);
        EXPECT_EQ(PaletteNums(*panel), expected);
        EXPECT_EQ(SelectedPosition(*panel), c.expectSelected);
        EXPECT_EQ(scene->neonNow, c.expectNeon);
        if (c.expectSelected < 0) {
            // With nothing selected, taps paint nothing more.
            const std::size_t painted = item->Record().size();
            // The scene still holds group 2, but its blocks are all painted, so the tap finds
            // nothing to paint.
            scene->Tap();
            EXPECT_EQ(item->Record().size(), painted);
        }
    }
}

TEST_F(GameScreenTest, LongPressSelectsTheColourOfTheBlock) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    // Colours 1 to 3 done.
    for (int g = 0; g < 3; ++g) {
        // Relies on automatic selection, which the fixture turns on: finishing a group selects the
        // next one, and `PaintAuto` goes on with it.
        for (int k = 0; k < scene->groupSizes[static_cast<std::size_t>(g)]; ++k) {
            scene->PaintAuto();
        }
    }
    ASSERT_EQ(PaletteNums(*panel), (std::vector<int>{3, 4, 5}));
    // Group 4 starts at block 16. The scene merely sends the event; the panel has to answer by
    // selecting the group in both palette and scene.
    scene->LongPress(scene->FirstBlockOf(4));  // a block of colour 5
    EXPECT_EQ(PathConfig::SelectColorIndex(), 4);
    EXPECT_EQ(scene->neonNow, 4);
    // With {3, 4, 5} left, group 4 sits at position 1, so id and position differ here.
    EXPECT_EQ(SelectedPosition(*panel), 1);
    EXPECT_NE(panel->m_Ctrl->ColorAdapter->grid()->CellFor(1), nullptr);  // scrolled into view
}

TEST_F(GameScreenTest, DoneColourOutsideThePaletteChangesNothing) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    const auto before = PaletteNums(*panel);
    // Sent without painting anything; 42 is no group of this picture, so there is no cell to
    // remove.
    EventManager::OnDoneColor().BroadCastEvent(42, nullptr);
    EXPECT_EQ(PaletteNums(*panel), before);
}

TEST_F(GameScreenTest, BackDuringAutomaticColouringStopsItAtItsNextStep) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    panel->OnAutoPopBtnClick();
    EXPECT_EQ(scene->autoPaints, 1);  // the first step runs at once
    host.Advance(0.45);
    // Taken just before Back, so any later call to the scene shows as a difference, even one that
    // paints nothing.
    const int paintedSoFar = scene->autoPaints;
    EXPECT_GE(paintedSoFar, 3);
    panel->m_Ctrl->BackBtn->Click();
    EXPECT_EQ(panel->MainState(), GlobalEnum::MainState::OnSelect);
    // Back clears the scene at once, without the delay that follows a finished picture.
    EXPECT_EQ(scene->clears.size(), 1u);
    host.Advance(0.21);
    // Checked after a wait because the run ends at its next step and not in the click itself.
    EXPECT_FALSE(panel->autoColoring());
    EXPECT_EQ(scene->autoPaints, paintedSoFar);
    // A run that was broken off still counts as one.
    EXPECT_EQ(PlayerDataMgr::Instance().PassNumInAll(), 1);
}

TEST_F(GameScreenTest, AutomaticRunPaintsTenBlocksAndOffersTheRedPacketEveryFewRuns) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    int packets = 0;
    int newPlayerPackets = 0;
    GameScreenSeams::Current().OpenRedPacket = [&](GlobalEnum::AdsType kind,
                                                   const std::string& title) {
        EXPECT_EQ(kind, GlobalEnum::AdsType::OnClickNum);
        EXPECT_EQ(title, "恭喜获得");
        ++packets;
    };
    GameScreenSeams::Current().NewPlayerPacket = [&] { ++newPlayerPackets; };
    // A packet is due when the count of runs reaches a multiple of 5. The first run does not reach
    // one; the second takes the count from 9 to 10.
    panel->m_Ctrl->PassintervalNum = 5;
    panel->OnAutoPopBtnClick();
    // Long enough for all ten steps of a run.
    host.Advance(2.5);
    EXPECT_EQ(scene->autoPaints, 10);
    EXPECT_FALSE(panel->autoColoring());
    EXPECT_EQ(newPlayerPackets, 1);
    EXPECT_EQ(packets, 0);
    PlayerDataMgr::Instance().PassNumInAll() = 9;
    panel->OnAutoPopBtnClick();
    host.Advance(2.5);
    EXPECT_EQ(PlayerDataMgr::Instance().PassNumInAll(), 10);
    EXPECT_EQ(packets, 1);
}

// The run's red packet waits for the frame after the run's last step.
TEST_F(GameScreenTest, AutomaticRunsRedPacketOpensOnTheFrameAfterTheRun) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    int packets = 0;
    GameScreenSeams::Current().OpenRedPacket = [&](GlobalEnum::AdsType, const std::string&) {
        ++packets;
    };
    panel->m_Ctrl->PassintervalNum = 5;
    // One short of the interval of 5, so this single run makes a packet due.
    PlayerDataMgr::Instance().PassNumInAll() = 4;
    panel->OnAutoPopBtnClick();
    // Moves one frame at a time to stop on the very frame the run ends; a longer advance would
    // pass the frame in which the packet opens. The limit of 300 keeps a run that does not end
    // from hanging the test.
    for (int frame = 0; frame < 300 && panel->autoColoring(); ++frame) {
        host.RunFrames(1);
    }
    ASSERT_FALSE(panel->autoColoring());
    // The run is already counted on its last frame, while the packet has yet to open.
    EXPECT_EQ(PlayerDataMgr::Instance().PassNumInAll(), 5);
    EXPECT_EQ(packets, 0);
    host.RunFrames(1);
    EXPECT_EQ(packets, 1);
}

TEST_F(GameScreenTest, FindButtonHintsAndCounts) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    panel->m_Ctrl->FindBtn->Click();
    EXPECT_EQ(scene->hints, 1);
    EXPECT_EQ(PlayerDataMgr::Instance().TotalUsePromptNum(), 1);
}

TEST_F(GameScreenTest, CatalogueCellStartsOrShowsItsPicture) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    int hudOpens = 0;
    // Set after the panel has opened, so the count covers what follows and not the opening.
    GameScreenSeams::Current().OpenRewardHud = [&hudOpens] { ++hudOpens; };
    MainItemData* third = catalogue.AllData()[2].get();
    EventManager::OnGmameStart().BroadCastEvent(third);
    EXPECT_EQ(scene->started.back(), third);
    // The picture has been handed to the scene, but the level state waits until the scene reports
    // ready half a second later.
    EXPECT_EQ(panel->MainState(), GlobalEnum::MainState::OnEmpty);
    host.Advance(0.6);
    EXPECT_EQ(panel->MainState(), GlobalEnum::MainState::OnLevel);
    EXPECT_EQ(hudOpens, 1) << "the HUD closed for the start comes back over the picture";
    // Gives the picture some progress, so that it can be shown instead of started.
    third->OnChangeState(0);
    EventManager::OnContinueStart().BroadCastEvent(third, GlobalEnum::PicSence::Main);
    ASSERT_EQ(scene->showBuilds.size(), 1u);
    // From the catalogue the whole picture is shown, where the finishing flow asks for blocks
    // alone.
    EXPECT_FALSE(scene->blocksOnly);
}

TEST_F(GameScreenTest, ClosingThePanelStopsListening) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    // Fetched while the panel is open, so the same button can be clicked after closing to see that
    // its handler is gone.
    engine::ui::Button* find = panel->m_Ctrl->FindBtn;
    panel->Close();
    EventManager::OnGmameStart().BroadCastEvent(catalogue.AllData()[0].get());
    // The one start comes from opening the panel; the event sent after closing adds none.
    EXPECT_EQ(scene->started.size(), 1u);
    find->Click();
    EXPECT_EQ(scene->hints, 0);
}

}  // namespace

namespace {

// Catalogue cells: decoration by state, the "new" mark, the rarity badge, and the spinner
// until the thumbnail (line art, or the snapshot once painted) has arrived.
TEST_F(GameScreenTest, CatalogueCellsShowStateAndThumbnail) {
    // Static because the loader is given its address and it must last beyond this test's body.
    static const platform::StdImageCodec codec;
    PictureLoader::Install(nullptr, &codec);
    std::vector<Picture> pictures = {{1, "p1", 25}, {2, "p2", 25}, {3, "p3", 25}};
    catalogue.OnInit(PackageList({{1, "1", pictures, "sr"}}), "");
    MainItemData* painted = catalogue.AllData()[0].get();
    // One painted block puts the first picture in progress; the second gets all 25, and the third
    // stays untouched and is marked new.
    painted->OnChangeState(0);
    MainItemData* done = catalogue.AllData()[1].get();
    for (int no = 0; no < 25; ++no) {
        done->OnChangeState(no);
    }
    catalogue.AllData()[2]->OnSetItemNew(true);
    // Thumbnails in the picture cache: the snapshots of the painted two, the line art of the third.
    platform::Image image;
    image.width = image.height = 2;
    // Two by two pixels with four bytes each make 16. The width of 2 is checked on the cells'
    // textures below.
    image.rgba.assign(16, 200);
    const std::vector<std::uint8_t> png = platform::EncodePngImage(image);
    // Written before the panel opens, so the files are in place when the cells first ask for their
    // thumbnails.
    for (const std::string& path : {painted->localSave(), done->localSave(),
                                    PictureLoader::CachePath(catalogue.AllData()[2]->LineUrl())}) {
        Tools::StreamWriter(path, png);
    }

    UiMainPanel* panel = OpenMain();
    // Opening starts picture 1, since 1 and 3 are the unfinished ones, so the catalogue has to be
    // brought back.
    panel->m_Ctrl->BackBtn->Click();  // the catalogue comes back
    host.RunFrames(3);
    engine::ui::GridView* grid = panel->m_Ctrl->GridAdapter->grid();
    struct Expect {
        bool common, progress, complete, isNew;
    };
    // One row for each picture in catalogue order: in progress, complete, and untouched with the
    // new mark. Each row expects exactly one of the three state decorations.
    const Expect expect[] = {
        {false, true, false, false}, {false, false, true, false}, {true, false, false, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Brings the item into view so that it has a cell; the frames after it give the cell time
        // to fill.
        grid->ScrollToItem(i);
        host.RunFrames(2);
        UiMainItem* cell = MainGridItemViewsHolder::For(grid->CellFor(i)).MainItem;
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_Data, catalogue.AllData()[static_cast<std::size_t>(i)].get());
        EXPECT_EQ(cell->m_ItemCommomState->activeSelf(), expect[i].common);
        EXPECT_EQ(cell->m_ItemProgressState->activeSelf(), expect[i].progress);
        EXPECT_EQ(cell->m_ItemCompleteState->activeSelf(), expect[i].complete);
        EXPECT_EQ(cell->m_ItemUpdateIcon->activeSelf(), expect[i].isNew);
        // Both the cell's own flag and the visible spinner must be off once the thumbnail is
        // there.
        EXPECT_FALSE(cell->loading());
        EXPECT_FALSE(cell->m_LoadingTrans->activeSelf());
        ASSERT_NE(cell->m_ItemPicture->texture, nullptr);
        EXPECT_EQ(cell->m_ItemPicture->texture->width(), 2);
    }
    // The loop ended on the third picture, so the first is scrolled back and its cell looked up
    // again rather than kept from before.
    grid->ScrollToItem(0);
    host.RunFrames(2);
    UiMainItem* first = MainGridItemViewsHolder::For(grid->CellFor(0)).MainItem;
    // One block of 25 is 1 / 25 = 0.04.
    EXPECT_NEAR(first->m_ItemProgressImage->fillAmount(), 0.04f, 1e-5f);
    // Tapping a painted picture shows it; a fresh one starts painting.
    first->m_ItemBtn->Click();
    EXPECT_EQ(scene->showBuilds.back(), painted);
    grid->ScrollToItem(2);
    host.RunFrames(2);
    MainGridItemViewsHolder::For(grid->CellFor(2)).MainItem->m_ItemBtn->Click();
    EXPECT_EQ(scene->started.back(), catalogue.AllData()[2].get());
}

}  // namespace

namespace {

TEST_F(GameScreenTest, HideFinishedAndAutomaticColouringCount) {
    MakeCatalogue(3);
    MainItemData* done = catalogue.AllData()[0].get();
    for (int no = 0; no < 25; ++no) {
        done->OnChangeState(no);
    }
    UiMainPanel* panel = OpenMain();
    // One of the three pictures is finished, so the list drops to two; the second event must bring
    // it back.
    EventManager::OnIsOpenHideFinish().BroadCastEvent(true);
    EXPECT_EQ(panel->m_Ctrl->GridAdapter->Data.size(), 2u);
    EventManager::OnIsOpenHideFinish().BroadCastEvent(false);
    EXPECT_EQ(panel->m_Ctrl->GridAdapter->Data.size(), 3u);

    EventManager::OnChangePopNum().BroadCastEvent(3);
    EXPECT_EQ(panel->m_Ctrl->AutoPopNumText->text(), "3");
    // With no uses left the text turns to "AD" instead of showing 0.
    EventManager::OnChangePopNum().BroadCastEvent(0);
    EXPECT_EQ(panel->m_Ctrl->AutoPopNumText->text(), "AD");
}

}  // namespace

namespace {

TEST_F(GameScreenTest, CompletedColourFliesAwayAndLeavingThePictureRemovesTheCopy) {
    MakeCatalogue(3);
    UiMainPanel* panel = OpenMain();
    host.Advance(0.6);
    ASSERT_EQ(PaletteNums(*panel).size(), 6u);
    // Paints the four blocks of the first group, which was selected when the palette filled.
    for (int k = 0; k < 4; ++k) {
        scene->PaintAuto();  // colour 1 complete
    }
    EXPECT_EQ(PaletteNums(*panel).size(), 5u);
    EXPECT_EQ(FlyAwayCount(*panel), 1u);
    // Enough time for the flight to end, after which the copy must be gone by itself.
    host.Advance(1.1);
    EXPECT_EQ(FlyAwayCount(*panel), 0u);
    // The second group was selected automatically when the first was completed, so the same call
    // now paints that one.
    for (int k = 0; k < 4; ++k) {
        scene->PaintAuto();  // colour 2 complete
    }
    // Asserted so that a copy is surely in flight when Back is pressed; without it the last check
    // would prove nothing.
    ASSERT_EQ(FlyAwayCount(*panel), 1u);
    panel->m_Ctrl->BackBtn->Click();
    // A single frame is far shorter than the flight, so the copy is gone because the picture was
    // left and not because its animation ended.
    host.RunFrames(1);
    EXPECT_EQ(FlyAwayCount(*panel), 0u);
}

}  // namespace
