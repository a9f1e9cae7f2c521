// The red-packet panel over its real template, without a server: what each kind shows on
// opening, the amounts and their texts, the actions that run once, and the input it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/ui/RealViewFixture.h"

namespace {

using Ads = GlobalEnum::AdsType;
using End = GlobalEnum::AppEndPos;

// Opens the panel directly and drives it by taps, broadcast events and calls to its handlers, then
// reads back which of its four looks is active, the amount text and the end positions reported.
// What a packet looks like depends on its kind, on whether its title parses as an amount, and on
// stored player data. Tests of ordinary packets therefore call FreePacketTaken before opening,
// since an untaken free packet turns them into the novice one. A shown panel ignores another open,
// so each test closes it and runs a frame before opening the next.
struct RedPacketPanelTest : RealViewTest {
    // Amounts in yuan sent with the balance animation, in the order they were broadcast.
    std::vector<float> gains;

    RedPacketPanelTest() {
        StoreBackend::Prefs().SetString("IsShowAB", "C");
        // The lambda captures the fixture, so the subscription's handle is kept in `releases`
        // instead of being dropped.
        releases.push_back(EventManager::OnUserInfoRefreshAnim().Subscribe(
            engine::Delegate<void(float)>::Keyed(this, [this](float g) { gains.push_back(g); })));
    }
    RedPacketPanel* Open(std::shared_ptr<RedPacketPanelParam> param) {
        return OpenView<RedPacketPanel>(std::move(param));
    }
    // For packets without actions; tests that count actions build the parameter themselves and
    // keep hold of it.
    RedPacketPanel* Open(Ads kind, const std::string& title) {
        return Open(std::make_shared<RedPacketPanelParam>(kind, title));
    }
    static void FreePacketTaken() {
        // Writes the stored flag directly, without opening or paying a packet. It has to be set
        // before the open that should see it.
        PlayerDataMgr::Instance().m_UserGameContentTwo.fristShowAdFree = 1;
    }
    bool Logged(const std::string& part) const {
        // Searches all lines logged so far for a part of the text, so an earlier match counts as
        // well.
        for (const auto& line : log.lines()) {
            if (line.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(RedPacketPanelTest, EachKindOpensInItsLook) {
    FreePacketTaken();
    // Exactly one look is true in each row. The same kind can take two of them: PopRedPacket with
    // a caption is a bubble, with "0.8" an opened packet. OnClickNum shows the withdrawable share,
    // 0.36 * 0.8333 = 0.299988 cut to 0.29, while Daily shows its 0.36 whole.
    const struct {
        Ads kind;
        const char* title;
        bool unopened, opened, bubble, card;
        const char* amount;  // RedNumText when opened
    } cases[] = {
        {Ads::GoodLucky, "吉祥红包", true, false, false, false, ""},
        {Ads::PassLevel, "0.35", true, false, false, false, ""},  // waits for the announced amount
        {Ads::PopRedPacket, "气泡红包", false, false, true, false, ""},
        {Ads::PopRedPacket, "1", false, true, false, false, "1.00<size=140>元</size>"},
        {Ads::PopRedPacket, "0.8", false, true, false, false, "0.80<size=140>元</size>"},
        {Ads::OnClickNum, "恭喜获得", false, false, false, true, ""},
        {Ads::OnClickNum, "0.36", false, true, false, false, "0.29<size=140>元</size>"},
        {Ads::Task, "35", false, true, false, false, "35.00<size=140>元</size>"},
        {Ads::Daily, "0.36", false, true, false, false, "0.36<size=140>元</size>"},
        {Ads::Bubble, "在线红包", true, false, false, false, ""},  // the view as it was built
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.kind)) + " " + c.title);
        RedPacketPanel* panel = Open(c.kind, c.title);
        RedPacketPanelCtrl* ctrl = panel->Ctrl();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(Shown(ctrl->UnGet_obj), c.unopened);
        EXPECT_EQ(Shown(ctrl->Get_obj), c.opened);
        EXPECT_EQ(Shown(ctrl->Pop_obj), c.bubble);
        EXPECT_EQ(Shown(ctrl->OnClickNumPanel), c.card);
        EXPECT_FALSE(Shown(ctrl->CloseBtn_01->node()));
        // The other looks have no amount of their own to check, so their rows leave it empty and
        // the text is not compared.
        if (c.opened) {
            EXPECT_EQ(ctrl->RedNumText->text(), c.amount);
        }
        panel->Close();
        Frame();
    }
}

TEST_F(RedPacketPanelTest, AmountsShowTheirUnitAndTheWithdrawableShareCutDown) {
    FreePacketTaken();
    // The text is cut to hundredths but goldNum keeps the uncut product. A share of 1.2 is 0.99996
    // and reads 0.99, where rounding would give 1.00; a share of 30 is 24.999 and reads 24.99.
    // PanelStateGet and PanelStateGetPop both turn 35 into a goldNum of 0.35, yet print 35.00 and
    // 0.35.
    const struct {
        const char* what;
        std::function<void(RedPacketPanel&)> show;
        const char* text;
        float goldNum;
    } cases[] = {
        {"hundredths as yuan", [](RedPacketPanel& p) { p.PanelStateGet(35); },
         "35.00<size=140>元</size>", 0.35f},
        {"group separators", [](RedPacketPanel& p) { p.PanelStateGet(1234567); },
         "1,234,567.00<size=140>元</size>", 12345.67f},
        {"share of 0.35", [](RedPacketPanel& p) { p.PanelStateGet1(0.35f); },
         "0.29<size=140>元</size>", 0.35f * 0.8333f},
        {"share of 0.36 is cut, not rounded", [](RedPacketPanel& p) { p.PanelStateGet1(0.36f); },
         "0.29<size=140>元</size>", 0.36f * 0.8333f},
        {"share of 1.2", [](RedPacketPanel& p) { p.PanelStateGet1(1.2f); },
         "0.99<size=140>元</size>", 1.2f * 0.8333f},
        {"share of 30", [](RedPacketPanel& p) { p.PanelStateGet1(30.0f); },
         "24.99<size=140>元</size>", 30.0f * 0.8333f},
        {"bubble hundredths", [](RedPacketPanel& p) { p.PanelStateGetPop(35); },
         "0.35<size=140>元</size>", 0.35f},
    };
    // One panel serves all rows, so each call after the first also has to replace the amount of a
    // packet already opened.
    RedPacketPanel* panel = Open(Ads::GoodLucky, "吉祥红包");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the position reported by the open and by the row before, so the check below
        // proves that each call reports exactly once.
        endPositions.clear();
        c.show(*panel);
        EXPECT_EQ(panel->Ctrl()->RedNumText->text(), c.text);
        EXPECT_FLOAT_EQ(panel->goldNum, c.goldNum);
        EXPECT_TRUE(Shown(panel->Ctrl()->Get_obj));
        EXPECT_FALSE(Shown(panel->Ctrl()->UnGet_obj));
        EXPECT_EQ(endPositions, std::vector<End>{End::Lucky_packet_get});
    }
}

TEST_F(RedPacketPanelTest, AnAnnouncedAmountOpensThePacketAndAcceptingPassesItOn) {
    FreePacketTaken();
    int accepted = 0;
    auto param = std::make_shared<RedPacketPanelParam>(Ads::GoodLucky, "吉祥红包");
    param->AcceptAction = engine::Action::Keyed(this, [&accepted] { ++accepted; });
    // The parameter is shared with the panel, and its action must still be unused when the packet
    // is accepted.
    RedPacketPanel* panel = Open(param);
    EXPECT_EQ(panel->Ctrl()->TitleText->text(), "吉祥红包");
    EXPECT_TRUE(Shown(panel->Ctrl()->imgVideoIcon));
    EXPECT_EQ(endPositions, std::vector<End>{End::GoodLucky});

    // The announcement is in full yuan; the panel takes the share itself, 0.36 * 0.8333 =
    // 0.299988.
    EventManager::OnGetRedPacketNum().BroadCastEvent(0.36f);
    EXPECT_EQ(panel->Ctrl()->RedNumText->text(), "0.29<size=140>元</size>");
    Tap(panel->Ctrl()->AcceptBtn);
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(gains.size(), 1u);
    // The balance animation gets the uncut share, not the 0.29 on screen.
    EXPECT_FLOAT_EQ(gains[0], 0.36f * 0.8333f);

    // A late amount for the closed packet changes nothing.
    EventManager::OnGetRedPacketNum().BroadCastEvent(5.0f);
    // Had the closed panel still listened, 5.0 would have changed the text to 4.16.
    EXPECT_EQ(panel->Ctrl()->RedNumText->text(), "0.29<size=140>元</size>");
}

TEST_F(RedPacketPanelTest, BeforeTheFreePacketEveryPacketIsTheNovicePacket) {
    // An ordinary kind and title are passed on purpose: the untaken free packet overrides the
    // caption and hides the video badge.
    RedPacketPanel* panel = Open(Ads::GoodLucky, "吉祥红包");
    RedPacketPanelCtrl* ctrl = panel->Ctrl();
    EXPECT_EQ(ctrl->TitleText->text(), "新人红包");
    EXPECT_FALSE(Shown(ctrl->imgVideoIcon));
    // The very first packet shows the hand, and the close buttons ignore taps meanwhile.
    EXPECT_TRUE(Shown(ctrl->objNovice));
    PointerEventData tap;
    panel->OnCloseBtnClick(tap);
    EXPECT_TRUE(panel->shown());
    // This handler is not held back by the hand, so it closes the packet that OnCloseBtnClick left
    // open.
    panel->OnClickCloseBtnFun(tap);
    EXPECT_FALSE(panel->shown());
    Frame();

    // Later packets never show it.
    panel = Open(Ads::GoodLucky, "吉祥红包");
    // The free packet is still untaken here, so the hand is missing because its one-time hint is
    // used up, not because the packet is an ordinary one.
    EXPECT_FALSE(Shown(panel->Ctrl()->objNovice));
    panel->OnCloseBtnClick(tap);
    EXPECT_FALSE(panel->shown());
}

TEST_F(RedPacketPanelTest, TheNovicePacketIsOfferedWhileDueAndItsCloseGoesOnWithThePopUps) {
    int otherPanels = 0;
    releases.push_back(EventManager::OnOpenOtherPanel().Subscribe(
        engine::Action::Keyed(this, [&otherPanels] { ++otherPanels; })));
    // Goes through the hook instead of Open, because the hook decides whether the packet is due
    // and returns false when it is not. The view needs the two frames below to arrive.
    ASSERT_TRUE(OpenNoviceRedPacket());
    Frame();
    Frame();
    RedPacketPanel* panel = ui->GetPanel<RedPacketPanel>();
    EXPECT_EQ(panel->param()->_mType, Ads::None);
    EXPECT_EQ(panel->Ctrl()->TitleText->text(), "新人红包");
    Tap(panel->Ctrl()->Bottom_GetBtn);
    EXPECT_FALSE(panel->shown());
    // Closing without taking the reward is enough to let the other pop-ups continue.
    EXPECT_EQ(otherPanels, 1);
    Frame();

    FreePacketTaken();
    EXPECT_FALSE(OpenNoviceRedPacket()) << "no longer due";
    EXPECT_FALSE(panel->shown());
}

TEST_F(RedPacketPanelTest, TheCongratulationCardClosesThroughAVideoEveryFifthTime) {
    PlayerDataMgr::Instance().OpenRedPackNum() = 0;
    for (int card = 1; card <= 10; ++card) {
        SCOPED_TRACE(card);
        RedPacketPanel* panel = Open(Ads::OnClickNum, "恭喜获得");
        // The counter starts at 0 and is raised by the open before the button is chosen, so the
        // fifth and tenth cards close through a video.
        const bool fifth = card % 5 == 0;
        EXPECT_EQ(Shown(panel->Ctrl()->OnClickClosePlayAdBtn->node()), fifth);
        EXPECT_EQ(Shown(panel->Ctrl()->OnClickCloseBtn->node()), !fifth);
        // Each open counts once, and closing by either button adds nothing.
        EXPECT_EQ(PlayerDataMgr::Instance().OpenRedPackNum(), card);
        Tap(fifth ? panel->Ctrl()->OnClickClosePlayAdBtn : panel->Ctrl()->OnClickCloseBtn);
        EXPECT_FALSE(panel->shown());
        Frame();
    }
}

TEST_F(RedPacketPanelTest, EachActionRunsAtMostOnce) {
    FreePacketTaken();
    // The rows below list their expected values in this order, which is also the order of the
    // actions in the parameter's constructor.
    struct Counts {
        int accept = 0, close = 0, open = 0, forgo = 0;
    };
    // The handlers are called directly because a tap could not reach a panel that is already
    // closed, and the second call in each row does just that.
    const struct {
        const char* what;
        Ads kind;
        std::function<void(RedPacketPanel&)> act;
        Counts expected;
    } cases[] = {
        {"accept",
         Ads::GoodLucky,
         [](RedPacketPanel& p) {
             p.PanelStateGet1(1.0f);
             PointerEventData d;
             p.OnAcceptBtnClick(d);
             p.OnAcceptBtnClick(d);
         },
         {1, 0, 1, 0}},
        {"close",
         Ads::GoodLucky,
         [](RedPacketPanel& p) {
             PointerEventData d;
             // Both close handlers share one close action, so whichever comes second finds it
             // used.
             p.OnClickCloseBtnFun(d);
             p.OnCloseBtnClick(d);
         },
         {0, 1, 1, 0}},
        {"give up",
         Ads::GoodLucky,
         [](RedPacketPanel& p) {
             PointerEventData d;
             // Giving up runs its own action in place of the close action, which stays at 0 even
             // though a close handler follows.
             p.ClickPassRedStr(d);
             p.ClickPassRedStr(d);
             p.OnClickCloseBtnFun(d);
         },
         {0, 0, 1, 1}},
        {"card play",
         Ads::OnClickNum,
         [](RedPacketPanel& p) {
             PointerEventData d;
             // Either video button of the card closes it with the close action; the open action
             // stays at 0 because this kind does not run it.
             p.OnClickPlayAdBtnFun(d);
             p.OnClickClosePlayAdBtnFun(d);
         },
         {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Counts counts;
        // The actions write to this round's counts by reference, so both opens have to be over
        // before the round ends.
        auto param = std::make_shared<RedPacketPanelParam>(
            c.kind, "吉祥红包", engine::Action::Keyed(&counts, [&counts] { ++counts.accept; }),
            engine::Action::Keyed(&counts, [&counts] { ++counts.close; }),
            engine::Action::Keyed(&counts, [&counts] { ++counts.open; }),
            engine::Action::Keyed(&counts, [&counts] { ++counts.forgo; }));
        RedPacketPanel* panel = Open(param);
        c.act(*panel);
        Frame();
        // The same parameter opened again runs nothing it ran before.
        Open(param);
        panel->Close();
        Frame();
        EXPECT_EQ(counts.accept, c.expected.accept);
        EXPECT_EQ(counts.close, c.expected.close);
        EXPECT_EQ(counts.open, c.expected.open);
        EXPECT_EQ(counts.forgo, c.expected.forgo);
    }
}

TEST_F(RedPacketPanelTest, BadTitlesAndASecondOpenAreLoggedAndIgnored) {
    FreePacketTaken();
    // Starts like a number but is out of range and ends in a letter, so it is no amount. The kind
    // then falls back to its caption look, the card.
    RedPacketPanel* panel = Open(Ads::OnClickNum, "1e999x");
    EXPECT_TRUE(Logged("neither a caption nor an amount: 1e999x"));
    EXPECT_TRUE(Shown(panel->Ctrl()->OnClickNumPanel));

    // A second packet while one is shown keeps the first, and its actions.
    EXPECT_FALSE(OpenRedPacket(Ads::GoodLucky, "吉祥红包"));
    EXPECT_TRUE(Logged("red packet shown already"));
    // Goes past the check in OpenRedPacket straight to the UI manager, so here the panel itself
    // has to turn the second parameter away.
    ui->OpenPanel<RedPacketPanel>(std::make_shared<RedPacketPanelParam>(Ads::Task, "7"));
    EXPECT_TRUE(Logged("already shown; ignored the open of Task"));
    EXPECT_EQ(panel->param()->_mType, Ads::OnClickNum);
    EXPECT_TRUE(Shown(panel->Ctrl()->OnClickNumPanel));
}

TEST_F(RedPacketPanelTest, EndPositionsByKind) {
    // The first position belongs to the open and the second to the amount. The three PassLevel
    // kinds differ on opening but report the same one for the amount, and Happiness shares the
    // amount position of the lucky packet.
    const struct {
        Ads kind;
        End onOpen, onAmount;
    } cases[] = {
        {Ads::PassLevel, End::Level_packet, End::Level_packet_get},
        {Ads::PassLevelGetTips, End::Home, End::Level_packet_get},
        {Ads::Daily, End::Checkin_packet, End::Checkin_packet_get},
        {Ads::PassLevelNotRed, End::Pop, End::Level_packet_get},
        {Ads::Happiness, End::Happiness, End::Lucky_packet_get},
        {Ads::None, End::Home, End::Home},
        {Ads::OnClickNum, End::Home, End::Home},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RedPacketPanel::OpenPanelGetEndPosType(c.kind), c.onOpen) << EnumName(c.kind);
        EXPECT_EQ(RedPacketPanel::ClosePanelGetEndPosType(c.kind), c.onAmount) << EnumName(c.kind);
    }
}

TEST_F(RedPacketPanelTest, TheLightRaysTurnOnceEvery5Point2SecondsWithoutEnd) {
    FreePacketTaken();
    RedPacketPanel* panel = Open(Ads::GoodLucky, "吉祥红包");
    engine::Node* rays = panel->Ctrl()->LightUnGetRect;
    const double start = now;
    // Counts from the common start, not from the previous call, so frame overshoot does not add up
    // over the checks.
    auto turnedTo = [&](double seconds) {
        while (now - start < seconds) {
            Frame();
        }
        return rays->localEulerAngles().z;
    };
    // Clockwise: a quarter turn reads 270 degrees, half a turn 180.
    EXPECT_NEAR(turnedTo(1.3), 270.0f, 3.0f);
    EXPECT_NEAR(turnedTo(2.6), 180.0f, 3.0f);
    EXPECT_NEAR(turnedTo(5.2 + 1.3), 270.0f, 3.0f) << "still turning after the first circle";
    // Opening the same panel again does not start a second, faster turn.
    panel->Close();
    Frame();
    panel = Open(Ads::GoodLucky, "吉祥红包");
    // 7.8 seconds are one and a half circles from the first open, which reads 180. A turn
    // restarted at the second open, near 6.5 seconds, would read about 270, and a second turn on
    // top of the first about 90.
    const float before = turnedTo(7.8);
    EXPECT_NEAR(before, 180.0f, 4.0f);
}

TEST_F(RedPacketPanelTest, NoviceHintsAreTrueAtTheirFirstReadOnly) {
    // Reading a hint uses it up, so it must be read once per decision. The two hints are separate:
    // using up the first leaves the second true.
    EXPECT_TRUE(RedPacketPanel::isNoviceRedPacket());
    EXPECT_FALSE(RedPacketPanel::isNoviceRedPacket());
    EXPECT_TRUE(RedPacketPanel::isNoviceRedPacketOpen());
    EXPECT_FALSE(RedPacketPanel::isNoviceRedPacketOpen());
    // The used hint is written to the stored preferences, not just kept in memory.
    EXPECT_EQ(StoreBackend::Prefs().GetString("isNoviceRedPacket_Pref", ""), "true");
}

}  // namespace
