// The works panel over its real template on the headless host: the two tabs, the refresh when
// the viewer closes, resuming the picture it was opened over, the cells' thumbnails, frames,
// badges and fills, and a tap continuing a picture through the viewer.
#include "game/screens/mine/MinePanel.h"

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/GridView.h"
#include "engine/ui/ViewTemplate.h"
#include "game/coloring/PictureLoader.h"
#include "game/framework/utils/Tools.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/screens/mine/Mine.h"
#include "game/screens/mine/MinePanelDataMgr.h"
#include "game/screens/mine/MinePanelGridAdapter.h"
#include "game/screens/mine/MinePanelItem.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/screens/main/GameScreenFixture.h"
#include "tests/support/WidgetTap.h"

namespace {

// Thumbnail widths: the line art and the snapshot are told apart by their size.
constexpr int kLineWidth = 2;
constexpr int kSnapshotWidth = 3;

// Opens the works panel over a four-picture catalogue whose thumbnails are written to disk
// beforehand. Two subscriptions note each picture started and each one sent to the viewer in
// `gameStarts` and `continued`, so tests can tell who started what. MakeWorks must come before
// Open, and tests that need the viewer or a running game also call OpenMain in between.
class MinePanelTest : public GameScreenTest {
protected:
    MinePanelTest() {
        // The loader is given only a pointer, so the codec is static and outlives each fixture.
        static const platform::StdImageCodec codec;
        PictureLoader::Install(nullptr, &codec);
        AttachMinePanelHooks();
        // The handler captures this fixture, so the handle is kept for the destructor to release.
        starts =
            EventManager::OnGmameStart().Subscribe(engine::Delegate<void(MainItemData*)>::Keyed(
                this, [this](MainItemData* item) { gameStarts.push_back(item); }));
        continues = EventManager::OnContinueStart().Subscribe(
            engine::Delegate<void(MainItemData*, GlobalEnum::PicSence)>::Keyed(
                this, [this](MainItemData* item, GlobalEnum::PicSence sence) {
                    continued.push_back({item, sence});
                }));
    }
    ~MinePanelTest() override {
        // Without the release a later broadcast would call into a destroyed fixture.
        starts->Release();
        continues->Release();
    }

    // In catalogue order: 1 fresh (normal), 2 at 37.5 (sr, 3 of 8 blocks), 3 finished (ssr),
    // 4 finished (normal). `finished` false leaves 3 and 4 unpainted.
    void MakeWorks(bool finished = true) {
        // Picture 2 has eight blocks and the others four, so three painted blocks give 3 / 8 =
        // 0.375, while four finish pictures 3 and 4.
        catalogue.OnInit(PackageList({{4, "1", {{1, "p1", 4}}, "normal"},
                                      {3, "1", {{2, "p2", 8}}, "sr"},
                                      {2, "1", {{3, "p3", 4}}, "ssr"},
                                      {1, "1", {{4, "p4", 4}}, "normal"}}),
                         "");
        Paint(2, 3);
        if (finished) {
            Paint(3, 4);
            Paint(4, 4);
        }
        // Runs after the painting because the progress decides who gets a snapshot. Every picture
        // has its line art in the cache, so a thumbnail needs no download.
        for (const auto& item : catalogue.AllData()) {
            WriteImage(PictureLoader::CachePath(item->LineUrl()), kLineWidth);
            if (item->Prog() > 0.0f) {
                WriteImage(item->localSave(), kSnapshotWidth);
            }
        }
    }
    // Takes the picture's cId, not its position, and paints blocks 0 to blocks - 1.
    void Paint(int cId, int blocks) {
        for (int no = 0; no < blocks; ++no) {
            ById(cId)->OnChangeState(no);
        }
    }
    static void WriteImage(const std::string& path, int width) {
        platform::Image image;
        image.width = image.height = width;
        // Four bytes a pixel, all with the same value: a width of 3 gives 36 bytes. Only the size
        // of the image matters to the tests.
        image.rgba.assign(static_cast<std::size_t>(width * width * 4), 180);
        Tools::StreamWriter(path, platform::EncodePngImage(image));
    }

    MinePanel* Open(MainItemData* current = nullptr) {
        OpenMinePanel(current);
        host.RunFrames(2);  // the view template arrives in a later frame
        MinePanel* panel = UIManager::Instance()->GetPanel<MinePanel>();
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(panel && panel->shown());
        return panel;
    }
    void Tap(engine::ui::Button* button) {
        // Goes through the widget's input at the host's current time, unlike a direct Click(),
        // which calls the button without it. The two frames after it let the panels respond.
        test_support::TapWidget(button->node(), engine::Time::Current().time);
        host.RunFrames(2);
    }
    static engine::ui::GridView* Grid(MinePanel* panel) {
        return panel->Ctrl()->MineGridAdpter->grid();
    }
    MinePanelItem* Cell(MinePanel* panel, int index) {
        // An item is scrolled into view first so that the grid has a cell for it. Fetch the cell
        // anew after a refresh, as the grid may have bound it again.
        Grid(panel)->ScrollToItem(index);
        host.RunFrames(2);
        return MinePanelGridAdapter::ItemOf(Grid(panel)->CellFor(index));
    }
    static std::vector<int> Listed(MinePanel* panel) {
        std::vector<int> ids;
        // Reads the list handed to the grid, not the cells, so it covers items that are out of
        // view too.
        for (const auto& item : panel->Ctrl()->MineGridAdpter->Data) {
            ids.push_back(item->CId());
        }
        return ids;
    }
    // The tab look: the shown tab has the selected picture and label colour, the other not.
    static void ExpectTab(MinePanel* panel, bool finished) {
        MinePanelCtrl* ctrl = panel->Ctrl();
        EXPECT_EQ(panel->m_State, finished ? MinePanel::FinishedTab : MinePanel::UnfinishedTab);
        auto sprite = [](engine::ui::Button* tab) {
            return tab->node()->GetComponent<engine::ui::Image>()->sprite;
        };
        const auto on = ctrl->SeceltedSprite->sprite;
        const auto off = ctrl->NotSeceltedSprite->sprite;
        ASSERT_NE(on, nullptr);
        // If the two sprites were equal, the comparisons below would pass for either tab.
        ASSERT_NE(on, off);
        EXPECT_EQ(sprite(ctrl->FinishBtn), finished ? on : off);
        EXPECT_EQ(sprite(ctrl->UnFinishedBtn), finished ? off : on);
        const engine::Color onColor = ctrl->SeceltedColor->color;
        const engine::Color offColor = ctrl->NotSeceltedColor->color;
        EXPECT_EQ(ctrl->FinishedText->color, finished ? onColor : offColor);
        EXPECT_EQ(ctrl->UnFinishedText->color, finished ? offColor : onColor);
    }
    static PicShowPanel* Viewer() { return UIManager::Instance()->GetPanel<PicShowPanel>(); }

    std::vector<MainItemData*> gameStarts;
    std::vector<std::pair<MainItemData*, GlobalEnum::PicSence>> continued;
    std::shared_ptr<IRelease> starts;
    std::shared_ptr<IRelease> continues;
};

TEST_F(MinePanelTest, TabsListTheFinishedAndTheUnfinishedWorksInCatalogueOrder) {
    // Picture 1 is in neither expected list: with no block painted it counts as neither finished
    // nor unfinished work.
    const struct {
        const char* name;
        bool finishedPictures;
        bool tapUnfinished;  // else the finished tab is tapped (or nothing, at the opening)
        bool tapAny;
        std::vector<int> listed;
    } cases[] = {
        {"opening shows the finished tab", true, false, false, {3, 4}},
        {"the unfinished tab", true, true, true, {2}},
        {"back to the finished tab", true, false, true, {3, 4}},
        {"nothing finished: an empty grid", false, false, false, {}},
        {"nothing finished, the unfinished tab", false, true, true, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the catalogue for each row, so progress from the row before is gone. The rows
        // with nothing finished depend on this, as pictures 3 and 4 were complete just before.
        MakeWorks(c.finishedPictures);
        MinePanel* panel = Open();
        // The first and fourth rows tap nothing and so check the tab the panel opens on.
        if (c.tapAny) {
            Tap(c.tapUnfinished ? panel->Ctrl()->UnFinishedBtn : panel->Ctrl()->FinishBtn);
        }
        ExpectTab(panel, !c.tapUnfinished);
        EXPECT_EQ(Listed(panel), c.listed);
        EXPECT_EQ(Grid(panel)->itemCount(), static_cast<int>(c.listed.size()));
        for (std::size_t i = 0; i < c.listed.size(); ++i) {
            MinePanelItem* cell = Cell(panel, static_cast<int>(i));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->m_Data->CId(), c.listed[i]);
        }
        if (c.listed.empty()) {
            // An empty list leaves no cell behind from an earlier opening.
            EXPECT_EQ(Grid(panel)->CellFor(0), nullptr);
        }
        panel->Close();
        host.RunFrames(1);
    }
}

TEST_F(MinePanelTest, ClosingTheViewerKeepsTheShownTabWithTheNewLists) {
    const struct {
        const char* name;
        bool unfinishedTab;
        int cId;  // the picture shown in the viewer
        bool deleteIt;
        std::vector<int> listed;
    } cases[] = {
        {"unfinished tab, progress deleted", true, 2, true, {}},
        {"finished tab, closed", false, 3, false, {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorks();
        OpenMain();
        MinePanel* panel = Open();
        if (c.unfinishedTab) {
            Tap(panel->Ctrl()->UnFinishedBtn);
        }
        // A picture painted meanwhile joins the unfinished list at the refresh.
        Paint(1, 1);
        // The panel still holds the lists made before picture 1 was painted, so the first cell is
        // picture 2 on the unfinished tab and picture 3 on the finished one.
        Tap(Cell(panel, 0)->m_ItemBtn);
        ASSERT_NE(Viewer(), nullptr);
        ASSERT_TRUE(Viewer()->isOpen());
        if (c.deleteIt) {
            Viewer()->OnDeleteBtnClick();
        } else {
            Viewer()->OnCloseBtnClick();
        }
        host.RunFrames(2);
        EXPECT_FALSE(Viewer()->isOpen());
        // The refresh replaces the lists but must not send the player back to the opening tab.
        ExpectTab(panel, !c.unfinishedTab);
        // Picture 1, with one of its four blocks painted, has joined. Picture 2 stays unless its
        // progress was deleted, which gives {1} or {1, 2}.
        const std::vector<int> unfinished =
            c.deleteIt ? std::vector<int>{1} : std::vector<int>{1, 2};
        EXPECT_EQ(Listed(panel), c.unfinishedTab ? unfinished : c.listed);
        panel->Close();
        host.RunFrames(1);
        ById(1)->ClearData();
    }
}

TEST_F(MinePanelTest, CloseButtonResumesThePictureToResume) {
    // The picture the panel was opened over wins; one handed back by the viewer counts only when
    // there was none. With 2 opened over and 1 handed back, 2 resumes.
    const struct {
        const char* name;
        int openedOver;  // cId of the picture the panel was opened over, 0: none
        int handedBack;  // cId the viewer hands back, 0: none
        int resumed;     // 0: nothing starts
    } cases[] = {
        {"opened over a picture", 2, 0, 2},
        {"opened over a picture, the viewer hands back another", 2, 1, 2},
        {"opened over nothing", 0, 0, 0},
        {"opened over nothing, the viewer hands one back", 0, 1, 1},
    };
    MakeWorks();
    OpenMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MinePanel* panel = Open(c.openedOver ? ById(c.openedOver) : nullptr);
        if (c.handedBack) {
            // Sends the event directly in place of a visit to the viewer, so the hand-back is
            // tested on its own.
            EventManager::OnBackGame().BroadCastEvent(ById(c.handedBack));
        }
        const std::size_t clears = scene->clears.size();
        const std::size_t started = scene->started.size();
        // Starts noted by opening the main screen or by the row before must not count towards the
        // single one expected.
        gameStarts.clear();
        Tap(panel->Ctrl()->CloseBtn);
        EXPECT_FALSE(panel->shown());
        if (c.resumed) {
            // Exactly one clear goes with a resumed picture; when nothing resumes, the scene is
            // left alone.
            EXPECT_EQ(scene->clears.size(), clears + 1);
            ASSERT_EQ(gameStarts.size(), 1u);
            EXPECT_EQ(gameStarts[0], ById(c.resumed));
            ASSERT_EQ(scene->started.size(), started + 1);  // the game screen starts it
            EXPECT_EQ(scene->started.back(), ById(c.resumed));
        } else {
            EXPECT_EQ(scene->clears.size(), clears);
            EXPECT_TRUE(gameStarts.empty());
        }
        // The panel must forget the picture on closing. The later rows open over nothing and would
        // otherwise resume a picture from an earlier row.
        EXPECT_EQ(panel->m_CurItemData, nullptr);
        host.Advance(0.6);
    }
}

TEST_F(MinePanelTest, TheViewersContinueClosesThePanelWithoutResuming) {
    MakeWorks();
    OpenMain();
    // Opened over picture 1 on purpose: if closing the panel also resumed its picture, a second
    // start would show up below.
    MinePanel* panel = Open(ById(1));
    Tap(panel->Ctrl()->UnFinishedBtn);
    Tap(Cell(panel, 0)->m_ItemBtn);
    ASSERT_TRUE(Viewer()->isOpen());
    gameStarts.clear();
    Viewer()->OnContinueBtnClick();
    host.RunFrames(2);
    EXPECT_FALSE(panel->shown());
    // Exactly one start: the viewer's own, with none added by the panel as it closes.
    ASSERT_EQ(gameStarts.size(), 1u);
    EXPECT_EQ(gameStarts[0], ById(2));  // the viewer's picture, not the one opened over
    // The panel's buttons are off while it is closed.
    EXPECT_EQ(panel->Ctrl()->CloseBtn->onClickCount(), 0u);
    EXPECT_EQ(panel->Ctrl()->FinishBtn->onClickCount(), 0u);
}

TEST_F(MinePanelTest, CellsShowThumbnailFrameBadgeAndFill) {
    MakeWorks();
    MainItemData* missing = ById(4);
    // Done before the panel opens, because picture 4 is on the finished tab and its thumbnail
    // would otherwise be loaded from the file at once.
    Tools::FileDelete(missing->localSave());
    MinePanel* panel = Open();
    // Every kind of cell, bound as the grid binds them.
    panel->Ctrl()->MineGridAdpter->SetData({catalogue.AllData()[0], catalogue.AllData()[1],
                                            catalogue.AllData()[2], catalogue.AllData()[3]});
    // Exactly one of the three state columns is set in each row, and the rows follow the catalogue
    // order used for the data above. The fresh picture has to be bound this way because neither
    // tab lists it.
    const struct {
        const char* name;
        int common, progress, complete;
        const char* rarity;
        float fill;
        int thumbnail;  // width; 0: none arrives and the spinner goes on
    } cases[] = {
        {"fresh: the line art", 1, 0, 0, "normal", 0.0f, kLineWidth},
        {"37.5 %: the snapshot", 0, 1, 0, "sr", 0.375f, kSnapshotWidth},
        {"finished", 0, 0, 1, "ssr", 1.0f, kSnapshotWidth},
        {"finished, its snapshot missing", 0, 0, 1, "normal", 1.0f, 0},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        MinePanelItem* cell = Cell(panel, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_ItemCommomState->activeSelf(), c.common == 1);
        EXPECT_EQ(cell->m_ItemProgressState->activeSelf(), c.progress == 1);
        EXPECT_EQ(cell->m_ItemCompleteState->activeSelf(), c.complete == 1);
        EXPECT_NEAR(cell->m_ItemProgressImage->fillAmount(), c.fill, 1e-6f);
        const std::string rarity = c.rarity;
        const auto frame = engine::ui::ViewBuilder::ResolveSprite("Item/frame_" + rarity);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(cell->m_ItemFram->sprite, frame);
        EXPECT_TRUE(cell->m_ItemFram->node()->activeSelf());
        // Each rarity has a frame, but a normal picture carries no badge.
        const bool badge = rarity != "normal";
        EXPECT_EQ(cell->m_ItemLevel->node()->activeSelf(), badge);
        if (badge) {
            EXPECT_EQ(cell->m_ItemLevel->sprite,
                      engine::ui::ViewBuilder::ResolveSprite("Item/" + rarity));
        }
        if (c.thumbnail) {
            ASSERT_NE(cell->m_ItemPicture->texture, nullptr);
            // The width tells which file was used: 2 for the line art and 3 for the snapshot.
            EXPECT_EQ(cell->m_ItemPicture->texture->width(), c.thumbnail);
            EXPECT_FALSE(cell->loading());
            EXPECT_FALSE(cell->m_LoadingTrans->activeSelf());
            // Once the picture has arrived, the spinner is not just hidden but turned back to its
            // starting position.
            EXPECT_EQ(cell->m_LoadingTrans->localRotation(), engine::Quaternion::Identity());
        } else {
            EXPECT_EQ(cell->m_ItemPicture->texture, nullptr);
            EXPECT_TRUE(cell->loading());
            EXPECT_TRUE(cell->m_LoadingTrans->activeSelf());
            // The spinner turns the negative way about the viewing axis.
            EXPECT_LT(cell->m_LoadingTrans->localRotation().EulerAngles().z, 360.0f - 1.0f);
            // Angles read from 0 to 360, so a turn of -10 degrees reads as 350. Together the two
            // limits accept a negative turn of more than 1 and less than 180 degrees, and reject a
            // spinner that is still at 0.
            EXPECT_GT(cell->m_LoadingTrans->localRotation().EulerAngles().z, 180.0f);
        }
    }
}

TEST_F(MinePanelTest, TappingACellContinuesItsPictureFromTheWorks) {
    MakeWorks();
    OpenMain();
    // The main screen has already started a picture; opening the panel over it gives the tap
    // something to clear.
    MainItemData* painting = scene->item;
    ASSERT_NE(painting, nullptr);
    MinePanel* panel = Open(painting);
    Tap(panel->Ctrl()->UnFinishedBtn);
    MinePanelItem* cell = Cell(panel, 0);
    // Taken after the cell is fetched, so the one extra clear can only come from the tap.
    const std::size_t clears = scene->clears.size();
    Tap(cell->m_ItemBtn);
    EXPECT_EQ(scene->clears.size(), clears + 1);  // the picture being painted is cleared first
    ASSERT_EQ(continued.size(), 1u);
    EXPECT_EQ(continued[0].first, ById(2));
    // The place is passed on with the picture, and it decides what the viewer's buttons do later.
    EXPECT_EQ(continued[0].second, GlobalEnum::PicSence::Mine);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_TRUE(Viewer()->isOpen());
    EXPECT_EQ(scene->showBuilds.back(), ById(2));
    // Until the cell is bound again a second tap does nothing.
    cell->m_ItemBtn->Click();
    EXPECT_EQ(continued.size(), 1u);
    // Closing the viewer refreshes the lists and binds the cells again, which makes the button
    // answer once more.
    Viewer()->OnCloseBtnClick();
    host.RunFrames(2);
    // The cell is fetched again, as the earlier pointer may no longer belong to this item. The
    // second entry in `continued` shows that the new binding works.
    Cell(panel, 0)->m_ItemBtn->Click();
    EXPECT_EQ(continued.size(), 2u);
}

}  // namespace
