// The sign-in calendar over its real template, without a server: the cells of a run of
// sign-ins, the look of a used button, the two ways in, a claim confirmed once however often it
// is tapped or answered, and the next day on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/economy/CZelmor.h"
#include "game/economy/daily/Daily.h"
#include "game/economy/daily/DailyPanel.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/json/Record.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/ui/RealViewFixture.h"

namespace {

using Type = GlobalEnum::DailyItemType;
using End = GlobalEnum::AppEndPos;

// Drives the calendar with taps, frames and broadcasts, and reads the outcome from its widgets and
// from PlayerDataMgr. Days sets the player's state before the panel opens, a tap on CheckBtn asks
// for a video and leaves a claim pending, and a broadcast of OnRefreshDailyItem acts as the
// confirmation that records the day. A closed panel is reused by the next opening, so several
// checks make sure that nothing is left over from the one before. The three constants keep the
// expected rows of seven cells readable.
constexpr Type S = Type::CheckedIn;
constexpr Type C = Type::CanSignIn;
constexpr Type N = Type::CanNoSignIn;

struct DailyPanelTest : RealViewTest {
    DailyPanel* Open(const std::string& mode, engine::Action opened = {},
                     engine::Action closed = {}) {
        OpenDailyPanel(mode, std::move(opened), std::move(closed));
        Frame();  // the view template arrives in a later frame
        Frame();
        return ui->GetPanel<DailyPanel>();
    }
    // Writes both values straight into the player's record, without checking that they fit
    // together. Call it before Open, since the cells are expected to follow the record as it
    // stands at the opening.
    static void Days(int checkinDays, bool signedToday) {
        PlayerDataMgr& player = PlayerDataMgr::Instance();
        player.m_UserGameContentTwo.checkinDays = checkinDays;
        player.m_UserGameContentThree.todayCheckIn = signedToday ? 1 : 0;
    }
    static std::vector<Type> Cells(DailyPanel* panel) {
        std::vector<Type> cells;
        for (DailyItem* item : panel->Ctrl()->Items) {
            cells.push_back(item->ItemType());
        }
        return cells;
    }
    // The trailing space is part of the value. The button type is static and outlives a tap, so
    // tests overwrite it before a tap they want to judge.
    static bool VideoAsked() { return CZelmor::PlayADBtnType() == "report "; }
    void CloseAfterItsDelay(DailyPanel* panel) {
        // The close button stays hidden for ShowCloseBtnTime after an opening; the extra 0.1 steps
        // safely past that moment.
        Run(GameConfig::ShowCloseBtnTime + 0.1);
        Tap(panel->Ctrl()->CloseBtn);
        Frame();
    }
};

TEST_F(DailyPanelTest, CellsFollowTheSignedDaysAndTodaysFlag) {
    const struct {
        int days;
        bool today;
        std::vector<Type> cells;
    } cases[] = {
        {0, false, {C, N, N, N, N, N, N}}, {2, false, {S, S, C, N, N, N, N}},
        {3, true, {S, S, S, N, N, N, N}},  // the third day signed, the calendar reopened
        {6, false, {S, S, S, S, S, S, C}}, {7, true, {S, S, S, S, S, S, S}},
    };
    // The first `days` cells are signed, and the next one is signable only while today is open.
    // Days 2 with today false gives two signed cells, a signable third and four closed ones; days
    // 3 with today true keeps the fourth closed.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " days, today " << c.today);
        Days(c.days, c.today);
        DailyPanel* panel = Open("manual");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Cells(panel), c.cells);
        for (DailyItem* item : panel->Ctrl()->Items) {
            const Type state = item->ItemType();
            // The index counts from 0, so the first cell reads "第1天".
            EXPECT_EQ(item->textDay->text(), "第" + std::to_string(item->index + 1) + "天");
            EXPECT_EQ(item->imgDailyBj->sprite, state == S   ? item->sprBJFinish
                                                : state == C ? item->sprBJYes
                                                             : item->sprBJNo);
            EXPECT_EQ(item->textDay->outlineColor,
                      state == S ? DailyItem::SignedOutline() : DailyItem::OpenOutline());
            // m_ItemType is the kind of prize and ItemType() the sign-in state, although both use
            // the same enum. A red-packet cell keeps its picture in every state and changes
            // sprites, while the other kind swaps WeChat for ObjWeChatFinish once signed.
            if (item->m_ItemType == Type::RedPacket) {
                EXPECT_TRUE(Shown(item->RedPacket->node()));
                EXPECT_EQ(Shown(item->Received->node()), state != N);
                EXPECT_EQ(item->RedPacket->sprite, state == S ? item->sprRedNo : item->sprRedYes);
                // The sprite is checked even while Received is hidden: a closed cell already
                // carries sprYes.
                EXPECT_EQ(item->Received->sprite, state == S ? item->sprFinish : item->sprYes);
            } else {
                EXPECT_FALSE(Shown(item->RedPacket->node()));
                EXPECT_EQ(Shown(item->WeChat), state != S);
                EXPECT_EQ(Shown(item->ObjWeChatFinish), state == S);
            }
        }
        // A used button is grey, still and deaf; an open one pulses and asks for the video.
        DailyPanelCtrl* ctrl = panel->Ctrl();
        const auto* checkImage = ctrl->CheckBtn->node()->GetComponent<engine::ui::Image>();
        // Comparing the equality with the flag tests both directions: grey when today is signed,
        // and some other colour when it is not.
        EXPECT_EQ(checkImage->color == ctrl->Gray->color, c.today);
        EXPECT_EQ(ctrl->imgAd->color == ctrl->Gray->color, c.today);
        EXPECT_EQ(ctrl->TextTitle->outlineColor,
                  c.today ? DailyPanel::SignedTitleOutline() : DailyPanel::OpenTitleOutline());
        // Gives the pulse time to move the scale away from 1; a used button must still be at
        // exactly 1.
        Run(0.3);
        EXPECT_EQ(ctrl->CheckAnim->localScale().x != 1.0f, !c.today);
        CZelmor::SetPlayADBtnType("");
        Tap(ctrl->CheckBtn);
        EXPECT_EQ(VideoAsked(), !c.today);
        // The case before may have closed its panel with a claim unanswered, as days 2 does before
        // days 3. The next opening must not show that claim as its own.
        EXPECT_EQ(panel->claimPending(), !c.today);
        panel->Close();
        Frame();
        // Closing has to put the scale back, or the reused panel would open with a button stopped
        // in mid-pulse.
        EXPECT_EQ(ctrl->CheckAnim->localScale().x, 1.0f);
    }
}

TEST_F(DailyPanelTest, TheStartUpWayRunsItsActionsOnceAndThePlayersWayRunsNone) {
    Days(1, false);
    int opened = 0;
    int closed = 0;
    DailyPanel* panel = Open("auto", engine::Action::Keyed(this, [&opened] { ++opened; }),
                             engine::Action::Keyed(this, [&closed] { ++closed; }));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->param()->EnterMode, "auto");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(endPositions, std::vector<End>{End::Checkin});
    EXPECT_FALSE(Shown(panel->Ctrl()->CloseBtn->node())) << "the close button comes later";
    // One second is less than the delay, so the tap that follows hits a hidden button and must not
    // close the panel.
    Run(1.0);
    Tap(panel->Ctrl()->CloseBtn);
    EXPECT_TRUE(panel->shown());
    Run(GameConfig::ShowCloseBtnTime);
    ASSERT_TRUE(Shown(panel->Ctrl()->CloseBtn->node()));
    Tap(panel->Ctrl()->CloseBtn);
    Frame();
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(closed, 1);

    // The player's own opening of the reused panel: the start-up actions are spent.
    DailyPanel* again = Open("manual");
    // The same object comes back, which is why the mode, the hidden close button and the cells are
    // all checked afresh.
    EXPECT_EQ(again, panel);
    EXPECT_EQ(again->param()->EnterMode, "manual");
    EXPECT_FALSE(Shown(again->Ctrl()->CloseBtn->node()));
    EXPECT_EQ(Cells(again), (std::vector<Type>{S, C, N, N, N, N, N}));
    CloseAfterItsDelay(again);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(DailyPanelTest, AConfirmedClaimSignsTodayOnceHoweverOftenItIsTappedOrAnswered) {
    Days(2, false);
    int checkIns = 0;
    // The callback refers to the local checkIns, so the subscription must not be raised after this
    // test body ends. What Subscribe returns is kept in releases for that purpose.
    releases.push_back(EventManager::OnDailPanelCheckIn().Subscribe(
        engine::Action::Keyed(this, [&checkIns] { ++checkIns; })));
    DailyPanel* panel = Open("manual");
    Tap(panel->Ctrl()->CheckBtn);
    ASSERT_TRUE(panel->claimPending());
    CZelmor::SetPlayADBtnType("");
    Tap(panel->Ctrl()->CheckBtn);
    EXPECT_FALSE(VideoAsked()) << "a second tap while the video is out asks for no other";

    // The first answer uses up the pending claim and moves the days from 2 to 3. The second finds
    // no claim, so the days do not reach 4 and the check-in event is not raised again.
    EventManager::OnRefreshDailyItem().BroadCastEvent();
    EventManager::OnRefreshDailyItem().BroadCastEvent();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    EXPECT_EQ(player.m_UserGameContentTwo.checkinDays, 3);
    EXPECT_TRUE(player.isTodayCheck());
    EXPECT_EQ(checkIns, 1);
    EXPECT_EQ(Cells(panel), (std::vector<Type>{S, S, S, N, N, N, N}));
    EXPECT_EQ(panel->Ctrl()->CheckBtn->node()->GetComponent<engine::ui::Image>()->color,
              panel->Ctrl()->Gray->color);
    Tap(panel->Ctrl()->CheckBtn);
    EXPECT_FALSE(VideoAsked());
    CloseAfterItsDelay(panel);

    // Reopened the same day: the third day stays signed, nothing is signable.
    panel = Open("manual");
    EXPECT_EQ(Cells(panel), (std::vector<Type>{S, S, S, N, N, N, N}));
    panel->Close();
    Frame();
}

TEST_F(DailyPanelTest, AConfirmationAfterTheCloseStillRecordsTheSignIn) {
    Days(4, false);
    DailyPanel* panel = Open("auto");
    Tap(panel->Ctrl()->CheckBtn);
    // The claim has to survive the panel's close, because the player may leave before the answer
    // to a video already watched arrives.
    panel->Close();
    Frame();
    EventManager::OnRefreshDailyItem().BroadCastEvent();
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentTwo.checkinDays, 5);
    // Its listener is gone with the answer: a stray confirmation records nothing more.
    PlayerDataMgr::Instance().m_UserGameContentThree.todayCheckIn = 0;
    // With today's flag cleared just before, an already signed day cannot be what stops this
    // broadcast; only the missing listener can.
    EventManager::OnRefreshDailyItem().BroadCastEvent();
    EXPECT_EQ(PlayerDataMgr::Instance().m_UserGameContentTwo.checkinDays, 5);
}

TEST_F(DailyPanelTest, TheSignInOfTheNextDayCountsAfterTheVirtualMidnight) {
    Tools::SetServerClock(DateTime(2026, 3, 1, 22, 0, 0), now);
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.OnInitContentThree("");
    // The record must carry the current server day, or reloading it would count as a new day and
    // drop the sign-in. Days comes after the initialisation, which would otherwise overwrite
    // today's flag.
    player.m_UserGameContentThree.userLastLoginDay = Tools::getDateName(Tools::GetServerDate());
    Days(2, false);
    DailyPanel* panel = Open("manual");
    Tap(panel->Ctrl()->CheckBtn);
    EventManager::OnRefreshDailyItem().BroadCastEvent();
    ASSERT_EQ(player.m_UserGameContentTwo.checkinDays, 3);
    CloseAfterItsDelay(panel);

    // Same evening: the record reloaded keeps today's sign-in.
    player.OnInitContentThree(RecordToText(player.m_UserGameContentThree));
    EXPECT_TRUE(player.isTodayCheck());
    // Past midnight on the virtual clock the next login starts a new day.
    now += 3.0 * 3600.0;
    Frame();
    player.OnInitContentThree(RecordToText(player.m_UserGameContentThree));
    EXPECT_FALSE(player.isTodayCheck());
    panel = Open("auto");
    // Only today's flag is reset at midnight; the run of 3 days stays, which makes the fourth cell
    // signable.
    EXPECT_EQ(Cells(panel), (std::vector<Type>{S, S, S, C, N, N, N}));
    Tap(panel->Ctrl()->CheckBtn);
    EventManager::OnRefreshDailyItem().BroadCastEvent();
    EXPECT_EQ(player.m_UserGameContentTwo.checkinDays, 4);
    EXPECT_EQ(Cells(panel), (std::vector<Type>{S, S, S, S, N, N, N}));
    panel->Close();
    Frame();
}

}  // namespace
