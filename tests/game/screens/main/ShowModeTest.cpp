// Show mode's replay, the picture viewer's buttons and the loading panel.
#include "game/screens/main/ShowMode.h"

#include <algorithm>
#include <filesystem>

#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/LoadingPanel.h"
#include "game/screens/main/PicShowPanel.h"
#include "tests/game/screens/main/GameScreenFixture.h"

namespace {

// Opens the picture viewer over a scene that records what is asked of it, then checks the replay,
// the viewer's buttons, its gear lift and the loading panel against those records. The tests of
// the viewer first make a catalogue and open the main screen, then paint entries block by block
// and broadcast the continue event with the place the viewer opens from. Buttons are pressed by
// calling their handlers, and time passes only as the host is advanced. The scene's lists grow
// throughout a test, so checks of what a click or a wait did compare them with counts taken just
// before.
class ShowModeTest : public GameScreenTest {
protected:
    // Picture `index` of the catalogue with blocks 0..painted-1 painted (all 25: complete).
    MainItemData* Painted(int index, int painted) {
        // `index` is the position in the catalogue, not the picture's cId. The catalogue keeps
        // ownership, so the pointer must not outlive it.
        MainItemData* item = catalogue.AllData()[static_cast<std::size_t>(index)].get();
        // Blocks are added to whatever progress the entry already has; nothing is cleared first.
        for (int no = 0; no < painted; ++no) {
            item->OnChangeState(no);
        }
        return item;
    }
    PicShowPanel* Show(MainItemData* item, GlobalEnum::PicSence sence) {
        EventManager::OnContinueStart().BroadCastEvent(item, sence);
        // The panel is looked up only after two frames, since the event alone need not have opened
        // it yet. The result can be null when no viewer came up.
        host.RunFrames(2);
        return UIManager::Instance()->GetPanel<PicShowPanel>();
    }
};

TEST_F(ShowModeTest, ReplayShowsOneBlockPerTenthThenPausesResetsAndStartsOver) {
    MakeCatalogue(3);
    OpenMain();
    MainItemData* item = Painted(0, 25);
    const double start = FakeScene::Now();
    Show(item, GlobalEnum::PicSence::Main);
    // 25 blocks a tenth of a second apart span 24 x 0.1 = 2.4 s, so at 2.6 s the whole record is
    // shown and the second round, 3.1 s after the last block, is still far off.
    host.Advance(2.6);
    ASSERT_EQ(scene->replayed.size(), 25u);
    for (std::size_t k = 0; k < 25; ++k) {
        // The replay follows the order of the record, which is the order of painting.
        EXPECT_EQ(scene->replayed[k].first, item->Record()[k]);
        if (k > 0) {
            // Gaps between about 0.083 and 0.117 s pass.
            EXPECT_NEAR(scene->replayed[k].second - scene->replayed[k - 1].second, 0.1, 0.017) << k;
        }
    }
    const double last = scene->replayed.back().second;
    // Longer than the 3.1 s between the last block and the restart, so the second round has begun
    // whatever the exact time of the last block.
    host.Advance(3.5);
    // After the last block: 0.1 s, 2 s wait, a reset, 1 s wait, then the first block again.
    ASSERT_GT(scene->replayed.size(), 25u);
    // The first round fills entries 0 to 24, so entry 25 is the first block of the second round.
    const double again = scene->replayed[25].second;
    EXPECT_NEAR(again - last, 3.1, 0.05);
    bool resetBetween = false;
    for (double t : scene->resets) {
        // The reset is due 0.1 + 2 = 2.1 s after the last block. The window leaves out any reset
        // made when the replay was first set up.
        resetBetween = resetBetween || (t > last + 2.0 && t < last + 2.2);
    }
    EXPECT_TRUE(resetBetween);
    EXPECT_GT(again, start);
}

TEST_F(ShowModeTest, ReplayIntervalFollowsTheRecordLength) {
    // Both limits belong to the slower side: 30 blocks still take a tenth each and 60 still take
    // 0.05 s. Each pair of checks sits directly on either side of a limit.
    EXPECT_DOUBLE_EQ(ShowMode::ReplayInterval(30), 0.1);
    EXPECT_DOUBLE_EQ(ShowMode::ReplayInterval(31), 0.05);
    EXPECT_DOUBLE_EQ(ShowMode::ReplayInterval(60), 0.05);
    EXPECT_DOUBLE_EQ(ShowMode::ReplayInterval(61), 0.01);
}

TEST_F(ShowModeTest, ClearingTheSceneStopsTheReplay) {
    MakeCatalogue(3);
    OpenMain();
    Show(Painted(0, 10), GlobalEnum::PicSence::Main);
    // Ten blocks need 0.9 s, so this stops part of the way through the first round.
    host.Advance(0.35);
    ShowMode::Current().ClearScene();
    const std::size_t shown = scene->replayed.size();
    // Long enough to catch a replay that kept going: the round would end at 0.9 s and start over
    // 3.1 s later, at 4.0 s.
    host.Advance(5.0);
    EXPECT_EQ(scene->replayed.size(), shown);
}

TEST_F(ShowModeTest, FailedShowLoadOpensNoViewer) {
    MakeCatalogue(3);
    OpenMain();
    // Must be set before the viewer is shown, because the event sets off the load.
    scene->showLoadFails = true;
    PicShowPanel* viewer = Show(Painted(0, 10), GlobalEnum::PicSence::Main);
    // Either outcome is accepted: the panel was never created, or it exists but is not open. The
    // null test has to come first.
    EXPECT_TRUE(viewer == nullptr || !viewer->isOpen());
}

// Continue, delete and close from each place the viewer opens from.
TEST_F(ShowModeTest, ViewerButtonsByPlace) {
    enum class Button { Continue, Delete, Close };
    struct Case {
        const char* name;
        GlobalEnum::PicSence sence;
        int painted;
        Button button;
        bool expectStarted;   // the shown picture is painted again (OnGmameStart)
        bool expectNext;      // the next picture starts (OnNextGame with the last unfinished)
        bool expectProgress;  // the shown picture keeps its progress
    };
    // From Main and Mine, continue starts an unfinished picture again and leaves a finished one
    // alone. From Game, continue and close both move on to the next picture. Delete is the one
    // button that loses progress.
    const Case cases[] = {
        {"main, continue unfinished", GlobalEnum::PicSence::Main, 10, Button::Continue, true, false,
         true},
        {"main, continue finished", GlobalEnum::PicSence::Main, 25, Button::Continue, false, false,
         true},
        {"main, delete", GlobalEnum::PicSence::Main, 10, Button::Delete, false, false, false},
        {"main, close", GlobalEnum::PicSence::Main, 10, Button::Close, false, false, true},
        {"game, continue", GlobalEnum::PicSence::Game, 25, Button::Continue, false, true, true},
        {"game, close", GlobalEnum::PicSence::Game, 25, Button::Close, false, true, true},
        {"mine, continue unfinished", GlobalEnum::PicSence::Mine, 10, Button::Continue, true, false,
         true},
        {"mine, delete", GlobalEnum::PicSence::Mine, 10, Button::Delete, false, false, false},
        {"mine, close", GlobalEnum::PicSence::Mine, 10, Button::Close, false, false, true},
    };
    // Only the first picture is painted by the rows; the other three stay unfinished, so there is
    // a next picture to move on to.
    MakeCatalogue(4);
    OpenMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainItemData* item = catalogue.AllData()[0].get();
        // All rows share this entry, so its progress and file are rebuilt each time; a row that
        // follows a delete would otherwise start without them.
        item->ClearData();
        Painted(0, c.painted);
        // The content is not an image; the test only asks afterwards whether the file is still
        // there.
        Tools::StreamWriter(item->localSave(), std::string("png"));
        PicShowPanel* viewer = Show(item, c.sence);
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->isOpen());
        // Counted after the viewer has opened, so that only what the button causes is compared.
        const std::size_t startsBefore = scene->started.size();
        const std::size_t clearsBefore = scene->clears.size();
        switch (c.button) {
            case Button::Continue:
                viewer->OnContinueBtnClick();
                break;
            case Button::Delete:
                viewer->OnDeleteBtnClick();
                break;
            case Button::Close:
                viewer->OnCloseBtnClick();
                break;
        }
        EXPECT_FALSE(viewer->isOpen());
        // The size is tested first: it keeps an earlier start of the same picture from counting,
        // and back() from being called on an empty list.
        const bool started = scene->started.size() > startsBefore && scene->started.back() == item;
        EXPECT_EQ(started, c.expectStarted);
        const MainItemData* lastUnfinished = catalogue.OnGetUnCompleteItemList().back().get();
        // The last unfinished picture may be the shown one itself; ruling that out keeps a repaint
        // from also counting as a move to the next.
        const bool next = scene->started.size() > startsBefore &&
                          scene->started.back() == lastUnfinished && lastUnfinished != item;
        EXPECT_EQ(next, c.expectNext);
        if (!c.expectStarted && !c.expectNext) {
            // Catches the start of some third picture, which neither of the two flags above would
            // reveal.
            EXPECT_EQ(scene->started.size(), startsBefore);
        }
        EXPECT_GT(scene->clears.size(), clearsBefore);
        EXPECT_EQ(item->Prog() > 0.0f, c.expectProgress);
        // Progress and snapshot file go together: delete removes both, the other buttons keep
        // both.
        EXPECT_EQ(Tools::FileExists(item->localSave()), c.expectProgress);
        host.Advance(0.6);
    }
}

TEST_F(ShowModeTest, NextPictureAfterTheLastUnfinishedStartsNothing) {
    MakeCatalogue(2);
    OpenMain();
    // With both pictures of the catalogue complete the unfinished list is empty, so closing from
    // Game has nothing to move on to.
    Painted(1, 25);
    PicShowPanel* viewer = Show(Painted(0, 25), GlobalEnum::PicSence::Game);
    const std::size_t starts = scene->started.size();
    viewer->OnCloseBtnClick();
    EXPECT_EQ(scene->started.size(), starts);
}

TEST_F(ShowModeTest, ButtonsByState) {
    MakeCatalogue(3);
    OpenMain();
    PicShowPanel* viewer = Show(Painted(0, 10), GlobalEnum::PicSence::Main);
    EXPECT_FALSE(viewer->DownloadShown());
    EXPECT_TRUE(viewer->DeleteShown());
    viewer->Close();
    // Shows the second picture in the same panel, so `viewer` stays valid for the checks below.
    Show(Painted(1, 25), GlobalEnum::PicSence::Main);
    EXPECT_TRUE(viewer->DownloadShown());
    EXPECT_FALSE(viewer->DeleteShown());
}

TEST_F(ShowModeTest, DownloadSavesThePhotoOfAFinishedPicture) {
    MakeCatalogue(3);
    OpenMain();
    std::vector<std::string> tips;
    GameScreenSeams::Current().ShowTextTip = [&](const std::string& t) { tips.push_back(t); };
    MainItemData* unfinished = Painted(1, 10);
    PicShowPanel* viewer = Show(unfinished, GlobalEnum::PicSence::Main);
    // The handler is called directly although an unfinished picture shows no download button, so
    // the handler itself has to refuse. The single tip expected at the end also proves that this
    // call gave none.
    viewer->OnDownloadBtnClick();
    EXPECT_FALSE(Tools::FileExists(unfinished->localHhdPhoto()));
    viewer->Close();
    MainItemData* done = Painted(0, 25);
    Show(done, GlobalEnum::PicSence::Game);
    viewer->OnDownloadBtnClick();
    EXPECT_TRUE(Tools::FileExists(done->localHhdPhoto()));
    EXPECT_TRUE(done->hight());
    EXPECT_EQ(tips, std::vector<std::string>{"保存成功"});
}

TEST_F(ShowModeTest, GearLiftOnTheFirstPictureOfTheFirstGear) {
    TaskPanelDataMgr::Instance().OnInitLevelConfig(
        R"({"LevelRewardDatasJson":[{"index":0,"level":1,"stage":0},{"index":1,"level":2,"stage":1},)"
        R"({"index":2,"level":3,"stage":2},{"index":3,"level":4,"stage":5}]})");
    StoreBackend::Prefs().SetInt("CurrentRatioID", 1);
    MakeCatalogue(3);
    OpenMain();
    struct Case {
        int finished;
        bool shown;
    };
    // Only a total of exactly 3 shows the lift. The neighbours 2 and 4 do not, so it appears for
    // one picture and not for every one past a limit.
    for (const Case c : {Case{3, true}, Case{4, false}, Case{2, false}}) {
        SCOPED_TRACE(c.finished);
        // Written directly, so the totals can be tried without finishing that many pictures, and
        // before the viewer opens, which is when it is read.
        PlayerDataMgr::Instance().m_UserGameContentTwo.totalFinishNum = c.finished;
        PicShowPanel* viewer = Show(Painted(0, 25), GlobalEnum::PicSence::Game);
        EXPECT_EQ(viewer->gearLiftShown(), c.shown);
        if (c.shown) {
            auto* ctrl = dynamic_cast<PicShowPanelCtrl*>(viewer->mCtrlBase.Get());
            EXPECT_EQ(ctrl->NowRatioText->text(), "1.2%");
            EXPECT_EQ(ctrl->NextRatioText->text(), "1.4%");
            // Closes only the lift; the viewer itself is closed at the end of the turn.
            ctrl->closeBtn->Click();
            EXPECT_FALSE(viewer->gearLiftShown());
        }
        viewer->Close();
    }
}

TEST_F(ShowModeTest, LoadingPanelClosesOnTheSceneOrAfterThreeSeconds) {
    LoadingPanel* loading = UIManager::Instance()->OpenPanel<LoadingPanel>();
    host.RunFrames(2);
    ASSERT_TRUE(loading->isOpen());
    const auto& tips = LoadingPanel::tipsStrs;
    // Any entry of the list will do, so the test does not depend on which tip was picked.
    EXPECT_NE(std::find(tips.begin(), tips.end(), loading->tip()), tips.end());
    EventManager::OnLoadingProgress().BroadCastEvent(0.5f);
    EXPECT_EQ(loading->animationStarts(), 2);
    EventManager::OnCloseLoadingPanel().BroadCastEvent();
    EXPECT_FALSE(loading->isOpen());

    UIManager::Instance()->OpenPanel<LoadingPanel>();
    // 2.9 s and then 2.9 + 0.15 = 3.05 s lie on either side of the three-second limit. No close
    // event is sent this time, so only the time-out can close the panel.
    host.Advance(2.9);
    EXPECT_TRUE(loading->isOpen());
    host.Advance(0.15);
    EXPECT_FALSE(loading->isOpen());
    // Events after closing reach nothing.
    const int starts = loading->animationStarts();
    EventManager::OnLoadingProgress().BroadCastEvent(1.0f);
    EXPECT_EQ(loading->animationStarts(), starts);
}

TEST_F(ShowModeTest, EarlierTimeOutDoesNotCloseALaterLoadingPanel) {
    LoadingPanel* loading = UIManager::Instance()->OpenPanel<LoadingPanel>();
    host.RunFrames(2);
    host.Advance(2.0);
    loading->Close();
    UIManager::Instance()->OpenPanel<LoadingPanel>();
    // The first opening would time out at 3.0 s and was closed at 2.0 s; the second times out at
    // about 5.0 s. At 3.5 s the old time has passed and the new one has not, so a closed panel
    // would mean the old timer was still acting.
    host.Advance(1.5);
    EXPECT_TRUE(loading->isOpen());
}

}  // namespace

TEST_F(ShowModeTest, ViewerPlaysTheClearanceSoundAtTheMusicVolume) {
    MakeCatalogue(3);
    OpenMain();
    Show(Painted(0, 25), GlobalEnum::PicSence::Main);
    const platform::RecordingAudio& audio = host.recordingAudio();
    // Searched by clip name because other sounds may have been played as well.
    const auto played = std::find_if(audio.voices.begin(), audio.voices.end(), [](const auto& v) {
        return v.second.clip.find("Clearance") != std::string::npos;
    });
    ASSERT_NE(played, audio.voices.end());
    EXPECT_FLOAT_EQ(played->second.volume, GlobalConfig::AudioBgmVolume);
    EXPECT_FALSE(played->second.loop);
}
