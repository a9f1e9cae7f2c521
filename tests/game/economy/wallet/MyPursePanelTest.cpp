// The wallet over its real template, without a server: the withdrawable amount and its texts,
// the level table and the next-level card, withdraw-all and the figures coming back, the
// novice hint, the option rows and the demonstration mode.
#include <cmath>

#include "game/economy/wallet/WeiXinWithdrawalPanel.h"
#include "game/framework/utils/Tools.h"
#include "tests/game/economy/wallet/WalletFixture.h"

namespace {

using wallet_test::End;
using MyPursePanelTest = wallet_test::WalletFixture;

constexpr const char* kTooLittle = "满0.3元才能提现哦，继续赚钱吧！";

// The figures fit a share of 0.8333 cut to two decimals: 1.2 gives 0.99996 and shows 0.99, and 30
// gives 24.999 and shows 24.99. At gear 2 the whole balance can be withdrawn until the first
// withdrawal there is done. The limit of 0.3 applies to the amount after the cut, so a balance of
// exactly 0.3 is refused at gear 1 with 0.24.
TEST_F(MyPursePanelTest, WithdrawableCashIsTheShareCutDownOrAllOfItAtTheFirstSecondGear) {
    const struct {
        float balance;
        int gear;
        bool gearTwoDone;
        const char* money;
        bool refused;
    } cases[] = {
        {0.36f, 1, false, "0.29元", true},  // 0.299988 is cut, not rounded up
        {0.36f, 2, false, "0.36元", false},  {0.36f, 2, true, "0.29元", true},
        {0.3f, 1, false, "0.24元", true},    {1.2f, 1, false, "0.99元", false},
        {30.0f, 3, false, "24.99元", false}, {1234.56f, 1, false, "1,028.75元", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " at gear " << c.gear);
        Account(c.balance);
        Gear(c.gear, 100.0f);
        PlayerDataMgr::Instance().m_UserGameContentTwo.IsFirstWithDraw = c.gearTwoDone;
        NetTips::Shown().clear();
        MyPursePanel* panel = Open();
        MyPursePanelCtrl* ctrl = panel->Ctrl();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->MoneyText->text(), c.money);
        Tap(ctrl->WithdrawalAllBtn);
        // A refusal shows the tip and keeps the amount. An accepted request shows no tip and sets
        // the text to zero at once, before any answer.
        if (c.refused) {
            EXPECT_EQ(Tips(), std::vector<std::string>{kTooLittle});
            EXPECT_EQ(ctrl->MoneyText->text(), c.money);  // nothing was asked for
        } else {
            EXPECT_TRUE(Tips().empty());
            EXPECT_EQ(ctrl->MoneyText->text(), "0.00元");
        }
        panel->Close();
        Frame();
    }
}

TEST_F(MyPursePanelTest, BalanceIsShownThroughTheGearsMultiplierAndRemembered) {
    const struct {
        float balance;
        float multiplier;
        const char* glod;
    } cases[] = {
        {0.36f, 100.0f, "36.00元"},
        {1.2f, 83.333336f, "100.00元"},
        {0.36f, 0.5f, "0.18元"},
        {0.0f, 100.0f, "0.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glod);
        Account(c.balance);
        Gear(1, c.multiplier);
        MyPursePanel* panel = Open();
        EXPECT_EQ(panel->Ctrl()->GlodText->text(), c.glod);
        // The default of -1 tells a missing entry apart from a stored balance of zero.
        EXPECT_FLOAT_EQ(StoreBackend::Prefs().GetFloat("money", -1.0f), c.balance);
        panel->Close();
        Frame();
    }
}

TEST_F(MyPursePanelTest, OpeningAsksForTheGearAndClosingEndsThePage) {
    MyPursePanel* panel = Open();
    EXPECT_TRUE(Logged(wallet_test::seen::RatioAsked));
    EXPECT_EQ(endPositions, std::vector<End>{End::Withdraw});
    EXPECT_FALSE(Shown(panel->Ctrl()->btnWeiXinTipsRect->node()));
    Tap(panel->Ctrl()->BottomBtn);
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(endsClosed, 1);
    // Closed, it no longer hears the account refreshes.
    Account(1.2f);
    // The balance is raised after the close, so a panel still listening would change its text to
    // 0.99元.
    EventManager::OnRefreshAmouont().BroadCastEvent();
    EXPECT_EQ(panel->Ctrl()->MoneyText->text(), "0.00元");
}

// The upper end of a range belongs to it: level 3 marks the first row and level 4 the second. Only
// the level changes between the cases, and the ratio follows it: 3 and 4 lie below the gear's 10
// and get 1.2%, while 40 lies past it and gets the fallback of 1%.
TEST_F(MyPursePanelTest, LevelTableMarksTheRowOfThePlayersLevel) {
    // One withdrawal gear of 1.2% up to 10 pictures.
    SceneList gear;
    gear.sceneCode = "withdrawal";
    gear.sceneDesc = "1.2%提现";
    gear.qualifyNum = 10;
    Tools::SetTurn({gear});
    const struct {
        int level;
        int row;  // -1: none
        const char* tips;
    } cases[] = {
        {3, 0, "当前等级 <color=#F72121>3级</color>，提现比例<color=#F72121> 1.2%</color>"},
        {4, 1, "当前等级 <color=#F72121>4级</color>，提现比例<color=#F72121> 1.2%</color>"},
        {40, -1, "当前等级 <color=#F72121>40级</color>，提现比例<color=#F72121> 1%</color>"},
    };
    const char* ranges[] = {"1~3", "4~8", "9~12", "13~16", "17~28", "29~40"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerDataMgr::Instance().CurLevel() = c.level;
        MyPursePanel* panel = Open();
        MyPursePanelCtrl* ctrl = panel->Ctrl();
        EXPECT_EQ(ctrl->TipsText->text(), c.tips);
        for (int i = 0; i < 6; ++i) {
            const std::string range = ranges[i];
            // The marked row differs in both colour and suffix, so each pass also proves that the
            // other rows are back in their plain form.
            EXPECT_EQ(ctrl->TextItems[static_cast<std::size_t>(i)]->text(),
                      i == c.row ? "<color=#BB515B>" + range + "级（当前）</color>"
                                 : "<color=#643630>" + range + "级</color>");
        }
        panel->Close();
        Frame();
    }
}

// The levels to go are the next threshold minus the count: 4 - 2 = 2, 13 - 9 = 4 and 40 - 35 = 5.
// The slider runs up to that threshold. At 45 no threshold is left, so the maximum becomes the
// count itself and the bar is full.
TEST_F(MyPursePanelTest, NextLevelCardShowsTheLevelsToGoAndTheirRatio) {
    const struct {
        int finished;
        const char* text;
        float max;
    } cases[] = {
        {2, "再提升<color=#FF0C00>2级</color>，可按<color=#FF0C00>1.2%</color>提现", 4},
        {9, "再提升<color=#FF0C00>4级</color>，可按<color=#FF0C00>1.6%</color>提现", 13},
        {35, "再提升<color=#FF0C00>5级</color>，可按<color=#FF0C00>120%</color>提现", 40},
        {45, "已达到最高等级", 45},  // no threshold left: never a negative count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        PlayerDataMgr::Instance().m_UserGameContentTwo.totalFinishNum = c.finished;
        MyPursePanel* panel = Open();
        MyPursePanelCtrl* ctrl = panel->Ctrl();
        // The card must be hidden at the start of each round, although the round before had opened
        // it.
        EXPECT_FALSE(Shown(ctrl->GotoLevel));
        Tap(ctrl->GoToLevelBtn);
        EXPECT_TRUE(Shown(ctrl->GotoLevel));
        EXPECT_EQ(ctrl->GoToLevelText->text(), c.text);
        EXPECT_FLOAT_EQ(ctrl->GoToLevelSlider->maxValue(), c.max);
        EXPECT_FLOAT_EQ(ctrl->GoToLevelSlider->value(), static_cast<float>(c.finished));
        // Its button sends the player off to paint: the card and the wallet close.
        Tap(ctrl->CloseGoToLevelBtn);
        EXPECT_FALSE(Shown(ctrl->GotoLevel));
        EXPECT_FALSE(panel->shown());
        Frame();
    }
}

TEST_F(MyPursePanelTest, ReopenedWalletStartsWithoutTheCardOrTheHint) {
    // The demonstration mode makes the hint visible on the first open, so the second open has
    // something to hide.
    UserData::isSuCai = true;
    MyPursePanel* panel = Open();
    Tap(panel->Ctrl()->GoToLevelBtn);
    ASSERT_TRUE(Shown(panel->Ctrl()->GotoLevel));
    panel->Close();
    Frame();
    UserData::isSuCai = false;
    // The result is not stored: the checks go through the first pointer, since the wallet is kept
    // and shown again after a close.
    Open();
    EXPECT_FALSE(Shown(panel->Ctrl()->GotoLevel));
    EXPECT_FALSE(Shown(panel->Ctrl()->btnWeiXinTipsRect->node()));
}

// The figures drop to zero on the tap alone, whether or not a request has gone out yet. They are
// recomputed from the account at the next refresh, so a withdrawal that never happened corrects
// itself: 1.2 x 100 shows 120.00 again.
TEST_F(MyPursePanelTest, WithdrawAllZeroesBothFiguresUntilTheNextAccountRefresh) {
    for (const bool captcha : {false, true}) {
        SCOPED_TRACE(captcha ? "with the slider check" : "straight");
        CaptchaCheck(captcha);
        Account(1.2f);
        Gear(1, 100.0f);
        MyPursePanel* panel = Open();
        MyPursePanelCtrl* ctrl = panel->Ctrl();
        ASSERT_EQ(ctrl->GlodText->text(), "120.00元");
        // The log is cleared after the opening, so the search below covers just what the tap
        // sends.
        GameLog::Current().captured.clear();
        Tap(ctrl->WithdrawalAllBtn1);
        EXPECT_EQ(ctrl->GlodText->text(), "0.00元");
        EXPECT_EQ(ctrl->MoneyText->text(), "0.00元");
        // With the slider check on, the tap opens the check and sends no request; with it off, the
        // request goes out at once and no check appears.
        EXPECT_EQ(Logged(wallet_test::seen::WithdrawAllAsked, true), !captcha);
        EXPECT_EQ(PanelShown<WeChatVerificationPanel>(), captcha);
        // The check is closed here so that it does not cover the wallet for the taps that follow.
        ClosePanel<WeChatVerificationPanel>();
        // A refused withdrawal changes nothing on the server; the refresh brings it all back.
        EventManager::OnRefreshAmouont().BroadCastEvent();
        EXPECT_EQ(ctrl->GlodText->text(), "120.00元");
        EXPECT_EQ(ctrl->MoneyText->text(), "0.99元");
        Tap(ctrl->WithdrawalAllBtn);
        EXPECT_EQ(ctrl->MoneyText->text(), "0.00元");
        // The ratio gear's answer refreshes the account too.
        Account(0.6f);
        // This is a different event from the one above, and both must lead to the same
        // recalculation: 0.6 x 0.8333 = 0.49998, cut to 0.49.
        EventManager::OnUserAccountInfoRefresh().BroadCastEvent();
        EXPECT_EQ(ctrl->MoneyText->text(), "0.49元");
        panel->Close();
        Frame();
    }
}

// The full amount at gear 2 hangs on IsFirstWithDraw still being false. If the tap set it, the
// refresh would bring back the reduced 0.29元, which is below the limit, and the player would lose
// the first withdrawal without being paid.
TEST_F(MyPursePanelTest, TappingWithdrawAtTheSecondGearKeepsItsFirstWithdrawalUntilPaid) {
    Account(0.36f);
    Gear(2, 100.0f);
    MyPursePanel* panel = Open();
    Tap(panel->Ctrl()->WithdrawalAllBtn);
    // Only a paid withdrawal spends it (the server layer's success answer).
    EXPECT_FALSE(PlayerDataMgr::Instance().m_UserGameContentTwo.IsFirstWithDraw);
    EventManager::OnRefreshAmouont().BroadCastEvent();
    EXPECT_EQ(panel->Ctrl()->MoneyText->text(), "0.36元");
}

// The hint goes away with the first tap on withdraw. The stored text "true" is what keeps it away
// on later opens.
TEST_F(MyPursePanelTest, NoviceHintShowsOncePerInstallation) {
    Account(1.2f);
    MyPursePanel* panel = Open();
    EXPECT_TRUE(Shown(panel->Ctrl()->objNovice));
    Tap(panel->Ctrl()->WithdrawalAllBtn);
    EXPECT_FALSE(Shown(panel->Ctrl()->objNovice));
    panel->Close();
    Frame();
    Open();
    EXPECT_FALSE(Shown(panel->Ctrl()->objNovice));
    EXPECT_EQ(StoreBackend::Prefs().GetString("isNoviceMyPurse_Pref", ""), "true");
}

// The wallet is opened twice before measuring, because a rotation started on each open would add
// up. A full turn takes ten seconds, so 2.5 seconds should give 90 degrees and a doubled rotation
// 180.
TEST_F(MyPursePanelTest, LightTurnsOnceEveryTenSecondsHoweverOftenTheWalletOpens) {
    MyPursePanel* panel = Open();
    panel->Close();
    Frame();
    Open();
    const auto angle = [&] { return panel->Ctrl()->LightRect->localEulerAngles().z; };
    const float start = angle();
    Run(2.5);
    // A quarter turn, clockwise (a second rotation would have doubled it).
    const float turned = std::fmod(start - angle() + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 90.0f, 3.0f);
}

// The price in coins is 10000 times the amount, so 0.3 costs 3000 and 0.5 costs 5000.
TEST_F(MyPursePanelTest, RowsFollowTheOptionList) {
    Account(0.0f, 5000);
    Options({Option(0.3f, 1, 0, 1), Option(0.5f, 1, 0, 2), Option(1.0f, 0, 3, 3)});
    MyPursePanel* panel = Open();
    Frame();
    ASSERT_EQ(panel->Items().size(), 3u);
    const char* titles[] = {"消耗3000红包券", "消耗5000红包券", "消耗10000红包券"};
    for (std::size_t i = 0; i < 3; ++i) {
        PurseItem* item = panel->Items()[i].Get();
        EXPECT_TRUE(Shown(item->node()));
        EXPECT_EQ(item->m_ItemTitle->text(), titles[i]);
    }
    // A new list and more coins: the rows follow at the next refresh.
    Options({Option(0.3f, 1, 0, 1), Option(0.5f, 1, 0, 2)});
    Account(0.0f, 10000);
    EventManager::OnRefreshWithdrawDic().BroadCastEvent();
    // A shorter list hides the surplus row but does not remove it, which is why Items() still
    // counts three at the end. Code walking the rows has to check which are shown.
    EXPECT_TRUE(Shown(panel->Items()[1]->node()));
    EXPECT_FALSE(Shown(panel->Items()[2]->node()));
    EXPECT_EQ(panel->Items()[1]->ItemState(), PurseItem::State::None);
    // Rows are kept between opens.
    panel->Close();
    Frame();
    Open();
    EXPECT_EQ(panel->Items().size(), 3u);
}

TEST_F(MyPursePanelTest, RowWithdrawalGoesThroughTheSliderCheckWhenTheSettingAsks) {
    WeChatBound(true);
    Account(0.0f, 100000);
    Options({Option(0.3f, 1, 0, 1), Option(0.5f, 1, 0, 2)});
    for (const bool captcha : {false, true}) {
        SCOPED_TRACE(captcha ? "with the slider check" : "straight");
        CaptchaCheck(captcha);
        MyPursePanel* panel = Open();
        Frame();
        GameLog::Current().captured.clear();
        // Emptying the choice first proves that this round's tap has set it, and not the round
        // before.
        WithdrawDataMgr::Instance().m_CurCreatWithdraw.reset();
        Tap(panel->Items()[1]->m_WithdrawBtn);
        ASSERT_TRUE(WithdrawDataMgr::Instance().CurCreatWithdraw().has_value());
        // The chosen option is stored in both modes, since the slider check needs it later to know
        // which withdrawal to carry out.
        EXPECT_EQ(WithdrawDataMgr::Instance().CurCreatWithdraw()->withdrawCode, "code2");
        EXPECT_EQ(Logged(wallet_test::seen::WithdrawAsked, true), !captcha);
        EXPECT_EQ(PanelShown<WeChatVerificationPanel>(), captcha);
        ClosePanel<WeChatVerificationPanel>();
        panel->Close();
        Frame();
    }
}

TEST_F(MyPursePanelTest, HistoryButtonOpensTheHistory) {
    MyPursePanel* panel = Open();
    Tap(panel->Ctrl()->WithdrawalRecordBtn);
    EXPECT_TRUE(PanelShown<WithdrawalRecordPanel>());
    EXPECT_TRUE(panel->shown());
}

// The demonstration figures are fixed: with a balance of 1.2 the ordinary wallet would show 0.99元,
// here it shows 88.00元.
TEST_F(MyPursePanelTest, DemonstrationShowsMadeUpFiguresAndItsWeChatHint) {
    UserData::isSuCai = true;
    Account(1.2f);
    MyPursePanel* panel = Open();
    MyPursePanelCtrl* ctrl = panel->Ctrl();
    EXPECT_EQ(ctrl->MoneyText->text(), "88.00元");
    EXPECT_EQ(ctrl->GlodText->text(), "8888.00元");
    engine::Node* hint = ctrl->btnWeiXinTipsRect->node();
    auto* rect = engine::ui::RectTransform::Of(hint);
    EXPECT_TRUE(Shown(hint));
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, MyPursePanel::WeiXinTipsRestY);
    Tap(ctrl->WithdrawalAllBtn);
    EXPECT_EQ(ctrl->MoneyText->text(), "88.00元");  // nothing is withdrawn
    // The tap on withdraw moves the hint from its rest position to its shown one, and a little
    // over a second lets the movement finish.
    Run(1.1);
    EXPECT_NEAR(rect->anchoredPosition().y, MyPursePanel::WeiXinTipsShownY, 0.5f);
    // Tapping the hint closes the wallet at once, while the card it leads to is looked up two
    // frames later.
    Tap(ctrl->btnWeiXinTipsRect);
    EXPECT_FALSE(panel->shown());
    Frame();
    Frame();
    auto* card = ui->GetPanel<WeiXinWithdrawalPanel>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->shown());
}

}  // namespace
