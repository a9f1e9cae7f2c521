// The reward HUD over its real template, without a server: the balance and its withdraw-all
// button, the alternating hints, the online packet's timer, the progress packet's bar and
// claims, the piggy-bank countdown, the notices and the red dots.
#include <cmath>
#include <regex>
#include <set>

#include "game/economy/dividends/DailyDividendsPanel.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/UserData.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/mine/MinePanel.h"
#include "game/screens/settings/SettingPanel.h"
#include "game/ui/UI.h"
#include "tests/game/screens/hud/HudFixture.h"

namespace {

using GameBtnPanelTest = hud_test::HudFixture;

// Opens the HUD panel, changes the balance, finished count or server time behind it, and raises
// the event that makes it read them again. Changing the data alone is not relied on: the raise
// follows the change, or the data is set before Open. Timers are checked by running the clock a
// little past each boundary. No server answers here, so requests are recognised by their log
// lines, counted before and after a step because opening the panel may write some too.
TEST_F(GameBtnPanelTest, BalanceShowsTheAmountTimesTheMultiplierAndWithdrawAllFromThirtyCents) {
    // The button depends on the amount before multiplying: 0.3 shows 25.00 with the button, while
    // 0.29 shows the larger 29.00 without it. The text is the product with two decimals, as in 2.5
    // * 62.499996 = 156.25.
    const struct {
        float amount;
        float multiplier;
        const char* shown;
        bool withdrawAll;
    } cases[] = {
        {0.3f, 100.0f, "30.00元", true},
        {0.29f, 100.0f, "29.00元", false},
        {0.3f, 83.333336f, "25.00元", true},
        {2.5f, 62.499996f, "156.25元", true},
    };
    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " yuan x " << c.multiplier);
        Balance(c.amount, c.multiplier);
        EventManager::OnUserAccountInfoRefresh().BroadCastEvent();
        EXPECT_EQ(ctrl->UserGoldText->text(), c.shown);
        EXPECT_EQ(Shown(ctrl->btnWithdrawAll->node()), c.withdrawAll);
    }
    Finished(0);
    EXPECT_EQ(ctrl->UserLevel->text(),
              "Lv." + std::to_string(TaskPanelDataMgr::Instance().GetUserLevel(0)));
}

// The amount of 5 is left out: 0.88 * 100 gives 88.00, where the usual product would be 4.40. The
// flag is static, so it is put back for the tests that follow.
TEST_F(GameBtnPanelTest, DemonstrationModeShowsTheMultiplierAlone) {
    UserData::isSuCai = true;
    Balance(5.0f, 0.88f);
    GameBtnPanel* panel = Open();
    EXPECT_EQ(panel->Ctrl()->UserGoldText->text(), "88.00元");
    UserData::isSuCai = false;
}

TEST_F(GameBtnPanelTest, HintsAlternateEveryThreeSecondsAndFollowTheBalance) {
    // The money hint counts in multiplied yuan: 0.3 * 100 = 30.00 lacks 5.01 to 35.01, and 0.37 *
    // 100 = 37.00 is past it, so the text changes to the plain "can be withdrawn".
    const struct {
        float amount;
        const char* moneyHint;
    } cases[] = {
        {0.3f, "<color=#931100>再赚<color=#F22C28>5.01元</color>\n可提现</color>"},
        {0.37f, "可提现"},
    };
    Finished(0);
    // The number of pictures is taken from the task data, so the expected text follows the
    // configured stages.
    const std::string ratioHint =
        "<color=#931100>累计涂色<color=#F22C28>" +
        std::to_string(TaskPanelDataMgr::Instance().GetNextRatioStage(0)) +
        "张</color>\n可提升提现比率</color>";
    Balance(0.0f, 100.0f);
    GameBtnPanel* panel = Open();
    engine::ui::Text* tips = panel->Ctrl()->WithDrawalTipsText;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        Balance(c.amount, 100.0f);
        EventManager::OnUserAccountInfoRefresh().BroadCastEvent();
        // Wherever the routine is, it is back on the money hint within six seconds.
        Run(0.1);
        while (tips->text() == ratioHint) {
            Frame();
        }
        EXPECT_EQ(tips->text(), c.moneyHint);
        // The extra 0.05 s puts the check just after the change of hint; three more seconds then
        // reach the change back.
        Run(3.05);
        EXPECT_EQ(tips->text(), ratioHint);
        Run(3.0);
        EXPECT_EQ(tips->text(), c.moneyHint);
    }
}

TEST_F(GameBtnPanelTest, OnlinePacketOpensOnlyAfterTenSecondsAndRestartsAfterItsVideo) {
    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    // A closed panel can still be found by GetPanel, so the packet counts as open only while it is
    // shown.
    auto packet = [this] {
        RedPacketPanel* red = ui->GetPanel<RedPacketPanel>();
        return red && red->shown() ? red : nullptr;
    };
    EXPECT_FALSE(Shown(ctrl->OnlineComplete));
    // The spare 0.05 s keeps the check off the exact second. Five of ten seconds fill half the
    // ring.
    Run(5.05);
    EXPECT_EQ(panel->lineRedpacketTime(), 5);
    EXPECT_FLOAT_EQ(ctrl->OnlineRedProgressImage->fillAmount(), 0.5f);
    Tap(ctrl->OnlineRedBtn);
    Tap(ctrl->OnlineRedBtn);
    Run(0.2);
    EXPECT_EQ(packet(), nullptr) << "a tap before ten seconds does nothing";

    Run(5.0);
    EXPECT_EQ(panel->lineRedpacketTime(), 10);
    EXPECT_TRUE(Shown(ctrl->OnlineComplete));
    Run(3.0);
    EXPECT_EQ(panel->lineRedpacketTime(), 10) << "the timer stops at ten";
    Tap(ctrl->OnlineRedBtn);
    Run(0.2);
    ASSERT_NE(packet(), nullptr);
    EXPECT_EQ(packet()->param()->_mType, GlobalEnum::AdsType::Bubble);
    EXPECT_EQ(packet()->param()->Title, "在线红包");
    packet()->Close();
    Frame();

    // The bubble video credited: from zero again.
    EventManager::OnBubbleFinish().BroadCastEvent();
    EXPECT_EQ(panel->lineRedpacketTime(), 0);
    EXPECT_FALSE(Shown(ctrl->OnlineComplete));
    Tap(ctrl->OnlineRedBtn);
    Run(0.2);
    EXPECT_EQ(packet(), nullptr);
    Run(10.0);
    EXPECT_EQ(panel->lineRedpacketTime(), 10);
    EXPECT_TRUE(Shown(ctrl->OnlineComplete));
}

TEST_F(GameBtnPanelTest, ProgressBarSwitchesToFiveStepsAtTwelveWhileTheTwelfthStillClaims) {
    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    auto markersShown = [](engine::Node* group) {
        int shown = 0;
        for (std::size_t i = 0; i < group->childCount(); ++i) {
            shown += group->GetChild(i)->activeSelf() ? 1 : 0;
        }
        return shown;
    };
    // Below 12 the bar shows the remainder by three, so 11 gives 2 of 3. From 12 on it counts the
    // pictures past 12 by five: 12 gives 0, 14 gives 2 of 5 and 16 gives 4 of 5. One marker is lit
    // for each filled step.
    const struct {
        int finished;
        bool longCycle;
        int filled;
    } bars[] = {{2, false, 2}, {11, false, 2}, {12, true, 0}, {14, true, 2}, {16, true, 4}};
    for (const auto& c : bars) {
        SCOPED_TRACE(testing::Message() << c.finished << " finished");
        Finished(c.finished);
        EventManager::OnSetSchedule().BroadCastEvent();
        EXPECT_EQ(Shown(ctrl->objChildTwobg), !c.longCycle);
        EXPECT_EQ(Shown(ctrl->objChildFinishTwo), !c.longCycle);
        EXPECT_EQ(Shown(ctrl->objChildFourbg), c.longCycle);
        EXPECT_EQ(Shown(ctrl->objChildFinishFour), c.longCycle);
        EXPECT_FLOAT_EQ(ctrl->imgSchedule->fillAmount(),
                        static_cast<float>(c.filled) / (c.longCycle ? 5.0f : 3.0f));
        EXPECT_EQ(markersShown(c.longCycle ? ctrl->objChildFinishFour : ctrl->objChildFinishTwo),
                  c.filled);
    }

    PlayerDataMgr& player = PlayerDataMgr::Instance();
    std::vector<int> claimedAt;
    // Claims lag behind the bar at the change: the twelfth picture still completes a step of
    // three, though the bar already shows an empty row of five. After it the claims come five
    // apart, at 17, 22 and 27.
    for (int finished = 1; finished <= 28; ++finished) {
        Finished(finished);
        // Cleared so that the 3 or 5 checked below was written by this claim and not by an earlier
        // one.
        player.syntheticNum() = 0;
        // A claim is recognised by its log line, "a gift can be claimed", appearing once more than
        // before.
        const int before = LinesWith("领取礼物：可以领取礼物：");
        EventManager::OnScheduleFinish().BroadCastEvent();
        if (LinesWith("领取礼物：可以领取礼物：") > before) {
            claimedAt.push_back(finished);
            EXPECT_EQ(player.syntheticNum(), finished <= 12 ? 3 : 5) << finished;
        }
    }
    EXPECT_EQ(claimedAt, (std::vector<int>{3, 6, 9, 12, 17, 22, 27}));
}

TEST_F(GameBtnPanelTest, ATapOnTheBarWithoutAPacketOnShowTakesNothing) {
    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    EXPECT_FALSE(Shown(ctrl->objScheduleRed));
    // A claim would ask for the balance again. The count is compared with its own earlier value,
    // since the opening may have asked already.
    const int refreshes = LinesWith("/accountV2/info");
    Tap(ctrl->btnSchedule);
    Run(2.5);
    EXPECT_EQ(LinesWith("/accountV2/info"), refreshes);
    EXPECT_FALSE(Shown(ctrl->textAddGold->node()));
}

// From 23:59:58 the countdown passes through 00:00:00 at midnight itself and goes on with 23:59:59
// for the next day. It neither stops nor turns negative, and the event carries the same text as
// the label once a second.
TEST_F(GameBtnPanelTest, PiggyCountdownRunsToTheServersMidnightAndBeyond) {
    ServerAt(DateTime(2026, 12, 25, 23, 59, 58));
    std::vector<std::string> raised;
    auto release = EventManager::OnPiggyBankCountDown().Subscribe(
        engine::Delegate<void(const std::string&)>::Keyed(
            this, [&](const std::string& text) { raised.push_back(text); }));
    GameBtnPanel* panel = Open();
    engine::ui::Text* text = panel->Ctrl()->PiggyBanlkText;
    Run(1.05);
    EXPECT_EQ(text->text(), "00:00:01");
    Run(1.0);
    EXPECT_EQ(text->text(), "00:00:00");
    Run(1.0);
    EXPECT_EQ(text->text(), "23:59:59");
    EXPECT_EQ(raised, (std::vector<std::string>{"00:00:01", "00:00:00", "23:59:59"}));

    // Closing removes the task: nothing more is raised.
    panel->Close();
    Run(2.0);
    EXPECT_EQ(raised.size(), 3u);
    // The subscriber writes into the local `raised`, so it is released before that list goes out
    // of scope.
    release->Release();
}

TEST_F(GameBtnPanelTest, JustAfterMidnightTheCountdownShowsAlmostADay) {
    // A start exactly on midnight aims at the following one: a second later almost the whole day
    // is left.
    ServerAt(DateTime(2026, 12, 26, 0, 0, 0));
    GameBtnPanel* panel = Open();
    Run(1.05);
    EXPECT_EQ(panel->Ctrl()->PiggyBanlkText->text(), "23:59:59");
}

// The amount of a notice line as shown.
// The amount as the notice writes it ("" when there is none).
std::string NoticeAmount(const std::string& text) {
    // The colour tells the amount from the player's name, which stands in a tag of another colour.
    static const std::regex amount("<color=#FD3030>([0-9.]+)</color>");
    std::smatch match;
    if (!std::regex_search(text, match, amount)) {
        return "";
    }
    return match[1].str();
}

std::string NoticeName(const std::string& text) {
    // The match ends at a closing tag followed by the word for success. The amount's own tag is
    // followed by the currency, so the name cannot run on into it.
    static const std::regex name("<color=#ffde00>(.*)</color> 成功");
    std::smatch match;
    return std::regex_search(text, match, name) ? match[1].str() : std::string();
}

TEST_F(GameBtnPanelTest, NoticeListIsShownInOrderAndRollsOnToTheNext) {
    GameBtnPanel* panel = Open();
    // The opening's own request for the list fails here (no server) and is done with.
    Run(1.5);
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    std::vector<WithdrawPlayList> list;
    for (int i = 0; i < 20; ++i) {
        list.push_back({"玩家" + std::to_string(i), 0.5f + static_cast<float>(i)});
    }
    EventManager::OnShowNotice().BroadCastEvent(list);
    EXPECT_TRUE(Shown(ctrl->NoticeObj));
    EXPECT_EQ(ctrl->NoticeText->text(),
              "恭喜 <color=#ffde00>玩家0</color> 成功提现<color=#FD3030>0.5</color>元!");
    // The first notice is taken off the list as it is shown, so 19 of the 20 still wait.
    EXPECT_EQ(panel->noticeDataList().size(), 19u);
    // The roll takes ten seconds, and the next comes two seconds after it.
    Run(11.5);
    EXPECT_EQ(NoticeName(ctrl->NoticeText->text()), "玩家0");
    Run(1.0);
    EXPECT_EQ(NoticeName(ctrl->NoticeText->text()), "玩家1");
    EXPECT_EQ(panel->noticeDataList().size(), 18u);

    // A new list replaces what waits.
    EventManager::OnShowNotice().BroadCastEvent({{"新来的", 3.0f}, {"第二位", 4.0f}});
    EXPECT_EQ(NoticeName(ctrl->NoticeText->text()), "新来的");
    EXPECT_EQ(panel->noticeDataList().size(), 1u);
}

TEST_F(GameBtnPanelTest, WithoutNoticesOneIsMadeUpFromTheBuiltInNamesAfterThreeSeconds) {
    const std::vector<std::string>& names = GameBtnPanel::nameList();
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 14u)
        << "one name is in the list twice";

    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    // An empty answer and a failed request (no list) both make notices up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Emptied in each round, or the name made up in the round before would pass the checks.
        ctrl->NoticeText->SetText("");
        const int asked = LinesWith("昵称：开始调用接口");
        EventManager::OnShowNotice().BroadCastEvent({});
        EXPECT_EQ(LinesWith("昵称：开始调用接口"), asked + 1);
        EXPECT_TRUE(Shown(ctrl->NoticeObj));
        // The nickname request fails here (no server); the fallback comes three seconds on.
        Run(2.0);
        EXPECT_EQ(ctrl->NoticeText->text(), "");
        Run(3.0);
        const std::string text = ctrl->NoticeText->text();
        const std::string name = NoticeName(text);
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << text;
        const std::string amount = NoticeAmount(text);
        EXPECT_TRUE(std::regex_match(amount, std::regex("[0-9]+(\\.[0-9]{1,2})?")))
            << "two decimals at most: " << text;
        // The leading zero keeps std::stod from throwing when no amount was found: "" becomes 0
        // and fails the lower limit, while "12.5" is read as 012.5 and keeps its value.
        EXPECT_GE(std::stod("0" + amount), 0.3);
        EXPECT_LE(std::stod("0" + amount), 300.0);
    }
}

TEST_F(GameBtnPanelTest, RedDotsFollowTheTaskStatesAndShakeOnlyWhileShown) {
    TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Each entry of `dividends` is one reward, with 0 for not yet taken. The first lights the dot
    // from level 5 and the second from level 20, so level 19 with the first one taken shows
    // nothing. An empty list shows nothing at any level tried here.
    const struct {
        std::vector<int> dividends;
        int level;
        bool shown;
    } daily[] = {
        {{0, 0}, 5, true},  {{0, 0}, 4, false},  {{1, 0}, 19, false},
        {{1, 0}, 20, true}, {{1, 1}, 30, false}, {{}, 30, false},
    };
    // States 0 and 2 leave the task dot dark. The 1 added to the achievements further down lights
    // it at the next opening.
    tasks.m_DailyTaskComplteteState = {0, 2};
    tasks.m_AchieveComplteteState = {2};
    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    EXPECT_FALSE(Shown(ctrl->TaskRedIcon)) << "nothing is still to do";
    for (const auto& c : daily) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        tasks.m_DailyDividendsTaskState = c.dividends;
        player.CurLevel() = c.level;
        EventManager::OnShowDailyRedIcon().BroadCastEvent();
        EXPECT_EQ(Shown(ctrl->DailyRedIcon), c.shown);
    }
    panel->Close();
    Frame();

    tasks.m_AchieveComplteteState = {2, 1};
    panel = Open();
    ASSERT_TRUE(Shown(ctrl->TaskRedIcon)) << "an achievement still to do";
    auto turnedDuring = [this](engine::Node* icon, double seconds) {
        bool turned = false;
        // Runs the whole span even after a turn was seen, so that the next span starts at a known
        // time.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            Frame();
            // Brings the angle into 0 to 360 and then measures the shorter way to upright: -5
            // becomes 355, and min(355, 5) = 5.
            const float z = std::fmod(icon->localEulerAngles().z + 360.0f, 360.0f);
            turned = turned || std::min(z, 360.0f - z) > 0.01f;
        }
        return turned;
    };
    EXPECT_TRUE(turnedDuring(ctrl->TaskRedIcon, 0.5)) << "it shakes at once";
    // The spans join up: turning within the first 0.5 s, rest up to 9.5 s, then turning again
    // before 11 s.
    EXPECT_FALSE(turnedDuring(ctrl->TaskRedIcon, 9.0));
    EXPECT_TRUE(turnedDuring(ctrl->TaskRedIcon, 1.5)) << "and again ten seconds on";
    EventManager::OnShowTaskRedIcon().BroadCastEvent(false);
    EXPECT_FALSE(Shown(ctrl->TaskRedIcon));
    // Lets a shake that was under way run out. The 21 s after it would hold two more if the timer
    // still ran.
    Run(0.5);
    EXPECT_FALSE(turnedDuring(ctrl->TaskRedIcon, 21.0)) << "hidden, it no longer shakes";
}

TEST_F(GameBtnPanelTest, NoviceHintsShowOncePerInstallation) {
    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    EXPECT_TRUE(Shown(ctrl->objNovice)) << "the first opening ever";
    panel->NewPlayerGuide();
    EXPECT_FALSE(Shown(ctrl->objNovice));
    // The first raise shows this second hint and the next one takes it away.
    EventManager::OnClickSX().BroadCastEvent();
    EXPECT_TRUE(Shown(ctrl->objNoviceTX));
    EventManager::OnClickSX().BroadCastEvent();
    EXPECT_FALSE(Shown(ctrl->objNoviceTX));
}

TEST_F(GameBtnPanelTest, ATapOnThePictureCountsAndPlaysItsEffectForOneAndAHalfSeconds) {
    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    PlayerDataMgr::Instance().PassNumInAll() = 4;
    const std::size_t children = ctrl->node()->childCount();
    // The effect is an extra child of the panel's node, so the child count shows it coming and,
    // after 1.6 s, gone.
    EventManager::OnClickMB().BroadCastEvent(nullptr);
    EXPECT_EQ(PlayerDataMgr::Instance().PassNumInAll(), 5);
    EXPECT_EQ(ctrl->node()->childCount(), children + 1);
    Run(1.6);
    EXPECT_EQ(ctrl->node()->childCount(), children);
    // Placed by the share of the screen, in the panel's own units.
    const engine::Vector2 at =
        GameBtnPanel::TapEffectPosition({1080, 640}, {1080, 1920}, {1440, 2560});
    EXPECT_FLOAT_EQ(at.x, 720.0f);
    EXPECT_FLOAT_EQ(at.y, -426.66666f);
}

TEST_F(GameBtnPanelTest, ButtonsOpenTheSettingsTheDividendsAndTheWorks) {
    GameBtnPanel* panel = Open();
    GameBtnPanelCtrl* ctrl = panel->Ctrl();
    EXPECT_FALSE(Shown(ctrl->MineBtn->node()));
    // Each panel needs frames after the tap before it counts as shown, and is closed before the
    // next button is used.
    Tap(ctrl->SettingBtn);
    Frame();
    Frame();
    SettingPanel* settings = ui->GetPanel<SettingPanel>();
    ASSERT_TRUE(settings && settings->shown());
    settings->Close();
    Frame();
    Tap(ctrl->SinginBtn);
    Frame();
    Frame();
    DailyDividendsPanel* dividends = ui->GetPanel<DailyDividendsPanel>();
    ASSERT_TRUE(dividends && dividends->shown());
    EXPECT_EQ(dividends->param()->_mType, GlobalEnum::AdsType::Task);
    EXPECT_EQ(dividends->param()->Title, "每日分红");
    dividends->Close();
    Frame();
    // The button is hidden, as checked at the start, so its handler is called directly.
    panel->OnMineBtn();
    Frame();
    Frame();
    MinePanel* works = ui->GetPanel<MinePanel>();
    ASSERT_TRUE(works && works->shown());
    works->Close();
    Frame();

    Finished(3);
    // The number typed is added to the finished count: 3 + 4 = 7.
    ctrl->TestInputField->SetText("4");
    panel->TestBtnOnline();
    EXPECT_EQ(PlayerDataMgr::Instance().TotalFinishNum(), 7);
    EXPECT_EQ(LinesWith("当前涂色张数：7"), 1);
}

TEST_F(GameBtnPanelTest, ClosingAndTheGameScreensHooksReachTheHud) {
    // Puts the HUD behind the game screen's hooks, so it has to run before either hook is called.
    AttachRewardHudHooks();
    GameScreenSeams& seams = GameScreenSeams::Current();
    int queued = 0;
    auto release = EventManager::OnQueueOpenOtherPanel().Subscribe(
        engine::Action::Keyed(this, [&queued] { ++queued; }));
    seams.OpenRewardHud();
    Frame();
    Frame();
    GameBtnPanel* panel = ui->GetPanel<GameBtnPanel>();
    ASSERT_TRUE(panel && panel->shown());
    EXPECT_EQ(queued, 1) << "its open action starts the start-up pop-ups";
    bool closed = false;
    seams.CloseRewardHud(engine::Action::Keyed(this, [&closed] { closed = true; }));
    // No frame runs between the close and this check: the callback is called within the close
    // itself.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(panel->shown());
    EXPECT_FALSE(Shown(panel->Ctrl()->node()));
    release->Release();
}

}  // namespace
