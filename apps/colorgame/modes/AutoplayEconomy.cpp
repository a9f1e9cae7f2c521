/*
 * Plays the money side of the game through its own panels: open one, tap a widget, run frames
 * until the screen shows the result, print a step. Waits go through Runner::RunUntil, so a failed
 * condition costs game time and ends in Fail, while a requested stop leaves as a Stopped
 * exception. Panels are mostly looked up again after frames have run, because they can close
 * meanwhile. PlayNovicePacket comes first and may set g_paidTaken, which lets PlayEconomy skip its
 * own paid packet. The withdrawal's result is handed on to the history check, and the balance
 * comparison comes last, after a fresh account refresh.
 */
#include "apps/colorgame/modes/AutoplayEconomy.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/colorgame/modes/AutoplaySteps.h"
#include "apps/colorgame/session/GameSession.h"
#include "apps/sandbox/Economy.h"
#include "apps/sandbox/Server.h"
#include "engine/ui/RectTransform.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/economy/daily/Daily.h"
#include "game/economy/daily/DailyPanel.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/economy/taskpanel/DailyTaskItem.h"
#include "game/economy/taskpanel/TaskPanel.h"
#include "game/economy/taskpanel/Tasks.h"
#include "game/economy/wallet/MyPursePanel.h"
#include "game/economy/wallet/PurseItem.h"
#include "game/economy/wallet/Wallet.h"
#include "game/economy/withdraw/WeChatVerificationPanel.h"
#include "game/economy/withdraw/WithdrawPanels.h"
#include "game/economy/withdraw/WithdrawalRecordPanel.h"
#include "game/economy/withdraw/WithdrawalRerodItem.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/utils/Format.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/screens/hud/GameBtnPanel.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/screens/main/UiMainPanel.h"

namespace autoplay {
namespace {

// A paid packet was taken already (an automatic colouring may bring one at any run).
bool g_paidTaken = false;

std::string Yuan(double yuan) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4f yuan", yuan);
    return text;
}

// A rich text without its tags.
std::string Plain(const std::string& rich) {
    // Copies what lies outside angle brackets, so "<b>5</b> yuan" gives "5 yuan". A '<' that is
    // never closed drops the rest of the text, and a stray '>' is dropped too.
    std::string plain;
    bool inTag = false;
    for (const char c : rich) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            plain += c;
        }
    }
    return plain;
}

// Reads the client's own copy without asking the server; call RefreshAccount first where the
// figure has to be current.
float LocalBalance() {
    return PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount();
}

// True only with a picture loaded, painting shown and the main panel open. AutoColourOnce uses the
// main panel without a null check, so PlayPaidPacket and PlayNovicePacket establish this condition
// first.
bool Painting() {
    PaintRoot* paint = PaintRoot::Instance();
    return paint && paint->isShowPaint && paint->CurItemData && UiMainPanel::Opened();
}

// Null unless the panel is open, shown and has its Ctrl, so a non-null result can be used without
// further checks. Waits use it both ways: non-null for "opened", null for "closed".
RedPacketPanel* Packet() {
    RedPacketPanel* panel = OpenPanel<RedPacketPanel>();
    return panel && panel->shown() && panel->Ctrl() ? panel : nullptr;
}

bool AmountShown() {
    RedPacketPanel* panel = Packet();
    return panel && panel->Ctrl()->Get_obj->activeSelf();
}

// Takes the open packet: its get (or play) button when the amount is not shown yet, which
// asks the server (the novice packet) or plays the video (the others), then its accept.
bool TakePacket(Runner& run, const std::string& label) {
    // The opening is waited for here as well, so callers may come straight from a tap without
    // having seen the packet.
    if (!run.RunUntil([] { return Packet() != nullptr; }, 5.0)) {
        return Fail(label + ": the red packet did not open");
    }
    // The label is more than text for the log: one containing "novice" leaves the flag alone, any
    // other marks the paid packet as taken and makes PlayPaidPacket return at once. Rewording a
    // label can therefore change which steps run.
    if (label.find("novice") == std::string::npos) {
        g_paidTaken = true;
    }
    if (!AmountShown()) {
        RedPacketPanelCtrl* ctrl = Packet()->Ctrl();
        // Read before the tap, since both the choice of button and the step line depend on it: a
        // visible OnClickNumPanel means the play button, otherwise the get button.
        const bool playButton = ctrl->OnClickNumPanel->activeSelf();
        Tap(playButton ? ctrl->OnClickPlayAdBtn->node() : ctrl->GetBtn->node());
        Step(label + ": packet open, " +
             (playButton ? "its video button tapped" : "its get button tapped"));
        // The two minutes are game time and have to cover a whole video plus the server's answer.
        if (!run.RunUntil(AmountShown, 120.0)) {
            return Fail(label + ": no amount was shown after the tap");
        }
    }
    // Looked up again because frames may have run since the first lookup. The amount is shown at
    // this point, so the packet is open and the pointer is not null.
    RedPacketPanel* panel = Packet();
    Step(label + ": " + Plain(panel->Ctrl()->RedNumText->text()) + " credited by the server");
    Tap(panel->Ctrl()->AcceptBtn->node());
    if (!run.RunUntil([] { return Packet() == nullptr; }, 5.0)) {
        return Fail(label + ": the packet did not close after its accept");
    }
    // Lets the requests started by the accept finish before the next step. The result is not used;
    // a later RefreshAccount reports a request that stays pending.
    run.Settle(10.0);
    return true;
}

// One run of the game screen's automatic colouring, as a tap on its (hidden) button starts it.
bool AutoColourOnce(Runner& run) {
    // Needs the game screen open, as Painting() guarantees; the pointer is used unchecked and is
    // held by the wait below.
    UiMainPanel* main = UiMainPanel::Opened();
    main->OnAutoPopBtnClick();
    if (!run.RunUntil([main] { return !main->autoColoring(); }, 10.0)) {
        return Fail("the automatic colouring did not end");
    }
    Step("automatic colouring: run " + std::to_string(PlayerDataMgr::Instance().PassNumInAll()) +
         " ended");
    return true;
}

// The request only starts here; Settle then runs frames until nothing is pending, in three rounds
// of up to 20 seconds each, so follow-up requests are covered too. Reading LocalBalance before
// Settle returns could still give the old figure.
bool RefreshAccount(Runner& run, const std::string& label) {
    NetworkManager::Instance().GetUserAccountInfo();
    if (!run.Settle(20.0)) {
        return Fail(label + ": the account refresh did not answer");
    }
    Step(label + ": balance " + Yuan(LocalBalance()) + ", the HUD shows " + HudBalanceText());
    return true;
}

// The good-luck packet when the painted blocks reached its goal, else automatic colouring on
// the next picture until its packet of every few runs comes.
bool PlayPaidPacket(Runner& run) {
    // PlayNovicePacket may already have met a video packet instead of the free one. Returning true
    // lets the chain in PlayEconomy go on.
    if (g_paidTaken) {
        return true;
    }
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    if (player.m_UserGameContentOne.paintNum >= GameConfig::BoxMax && UiMainPanel::Opened()) {
        UiMainPanel::Opened()->OnGoodLuckyBtnClick();
        Step("good-luck button tapped (" + std::to_string(player.m_UserGameContentOne.paintNum) +
             " blocks painted)");
        return TakePacket(run, "good-luck packet");
    }
    // The interval comes from the screen's own settings; without an open main panel it is 0, which
    // still allows one colouring below.
    const int every = UiMainPanel::Opened() && UiMainPanel::Opened()->m_Ctrl
                          ? UiMainPanel::Opened()->m_Ctrl->PassintervalNum
                          : 0;
    // One run more than the interval: with an interval of 3, i goes from 0 to 3 and up to four
    // colourings are made, enough to reach the packet wherever in the cycle the count stands.
    for (int i = 0; i <= every; ++i) {
        // After a finished picture the viewer may still be open; closing it lets the next picture
        // start. A picture already in progress is used as it is.
        if (!Painting()) {
            if (PicShowPanel* viewer = OpenPanel<PicShowPanel>()) {
                viewer->OnCloseBtnClick();
            }
            if (!run.RunUntil(Painting, 30.0)) {
                return Fail("no next picture started for the automatic colouring");
            }
            run.Wait(0.5);
        }
        if (!AutoColourOnce(run)) {
            return false;
        }
        // A short wait, because most runs may bring no packet; when it runs out the loop goes on
        // to the next colouring.
        if (run.RunUntil([] { return Packet() != nullptr; }, 0.3)) {
            return TakePacket(run, "automatic-colouring packet (video)");
        }
    }
    return Fail("no paid packet came after " + std::to_string(every + 1) + " automatic colourings");
}

// Plays only the first row of the daily list. A task already claimed or not yet reached is printed
// and counts as success.
bool PlayDailyTask(Runner& run) {
    OpenTaskPanel();
    // Besides the panel being shown, the list must have a row, since element 0 is read right after
    // the wait.
    auto open = [] {
        TaskPanel* panel = OpenPanel<TaskPanel>();
        return panel && panel->shown() && panel->Ctrl() &&
               !panel->Ctrl()->DailyTaskItemList.empty();
    };
    if (!run.RunUntil(open, 5.0)) {
        return Fail("the task panel did not open");
    }
    TaskRow* row = OpenPanel<TaskPanel>()->Ctrl()->DailyTaskItemList[0];
    const std::string title = row->m_ItemTitleText ? row->m_ItemTitleText->text() : "";
    if (row->State() == TaskRow::TaskItemState::Get) {
        Tap(row->m_GetBtn);
        Step("task panel: daily task '" + title + "' claimed; the video plays");
        if (!run.RunUntil([] { return Packet() != nullptr; }, 120.0)) {
            return Fail("the daily task's red packet did not open");
        }
        if (!TakePacket(run, "daily task packet")) {
            return false;
        }
    } else {
        Step("task panel: daily task '" + title + "' " +
             (row->State() == TaskRow::TaskItemState::Received ? "already claimed"
                                                               : "not reached yet"));
    }
    // Looked up afresh, as the panel may have gone while the packet was taken. The handler wants
    // an event, so an empty one is passed.
    if (TaskPanel* panel = OpenPanel<TaskPanel>(); panel && panel->shown()) {
        PointerEventData data;
        panel->OnCloseBtnClick(data);
    }
    if (!run.RunUntil([] { return OpenPanel<TaskPanel>() == nullptr; }, 5.0)) {
        return Fail("the task panel did not close");
    }
    Step("task panel closed");
    return true;
}

bool PlaySignIn(Runner& run) {
    OpenDailyPanel("manual");
    auto open = [] {
        DailyPanel* panel = OpenPanel<DailyPanel>();
        return panel && panel->shown() && panel->Ctrl();
    };
    if (!run.RunUntil(open, 5.0)) {
        return Fail("the sign-in calendar did not open");
    }
    DailyPanel* daily = OpenPanel<DailyPanel>();
    Tap(daily->Ctrl()->CheckBtn->node());
    // A pending claim is enough and skips the wait; otherwise a packet has one second to appear.
    // If neither happens, the day counts as signed already, which is no failure.
    if (daily->claimPending() || run.RunUntil([] { return Packet() != nullptr; }, 1.0)) {
        Step("sign-in: check tapped; the video plays");
        if (!run.RunUntil([] { return Packet() != nullptr; }, 120.0)) {
            return Fail("the sign-in's red packet did not open");
        }
        if (!TakePacket(run, "sign-in packet")) {
            return false;
        }
    } else {
        Step("sign-in: already signed today");
    }
    if (DailyPanel* panel = OpenPanel<DailyPanel>(); panel && panel->shown()) {
        PointerEventData data;
        panel->OnCloseBtnClick(data);
    }
    if (!run.RunUntil([] { return OpenPanel<DailyPanel>() == nullptr; }, 5.0)) {
        return Fail("the sign-in calendar did not close");
    }
    Step("sign-in calendar closed");
    return true;
}

// The slider check: the piece dragged onto its hole, where the player sees it.
void SolveSliderCheck(Runner& run) {
    // Call only while the verification panel is open: the lookup after this wait is used without a
    // null check.
    run.Wait(0.2);
    WeChatVerificationPanel* check = OpenPanel<WeChatVerificationPanel>();
    WeChatVerificationPanelCtrl* ctrl = check->Ctrl();
    // The slider runs from 0 to 1, so the hole's x is divided by the track width: a hole at 150 on
    // a width of 300 gives 0.5. A width of zero gives 0 instead of a division by zero.
    const float hole = engine::ui::RectTransform::Of(ctrl->WhiteMask)->anchoredPosition().x;
    const float prog = check->m_TotalWidth > 0.0f ? hole / check->m_TotalWidth : 0.0f;
    // The value is set before the release, and the release gets the same fraction, so the piece's
    // position and the position judged agree.
    ctrl->Slider->SetValue(prog);
    check->OnHandlePointerUp(prog);
    char line[80];
    std::snprintf(line, sizeof line, "slider check: the piece let go at %.3f", prog);
    Step(line);
}

// The 0.3 yuan option withdrawn; false only on a failure (a refusal is printed).
bool WithdrawSmallest(Runner& run, bool& withdrew) {
    // Sets withdrew only once a withdrawal has been answered; on the other paths it keeps the
    // caller's value, which PlayEconomy starts as false.
    OpenMyPursePanel();
    if (!run.RunUntil(
            [] { return OpenPanel<MyPursePanel>() && OpenPanel<MyPursePanel>()->shown(); }, 5.0)) {
        return Fail("the wallet did not open");
    }
    run.Settle(10.0);
    MyPursePanel* wallet = OpenPanel<MyPursePanel>();
    Step("wallet: balance " + wallet->Ctrl()->GlodText->text() + ", withdrawable " +
         wallet->Ctrl()->MoneyText->text());
    PurseItem* option = nullptr;
    for (const engine::Ref<PurseItem>& item : wallet->Items()) {
        // Amounts are floats, so the match allows a difference below 0.0001 instead of asking for
        // equality. The loop does not stop at a match, so with several the last one is used.
        if (item.Get() && std::fabs(item->ItemData().withdrawAmount - 0.3f) < 1e-4f) {
            option = item.Get();
        }
    }
    if (!option) {
        return Fail("the wallet has no 0.3 yuan option");
    }
    if (option->ItemState() != PurseItem::State::None) {
        Step(std::string("wallet: the 0.3 yuan option is not available (") +
             (option->ItemState() == PurseItem::State::NotMoney ? "not enough coupons"
                                                                : "no attempts left") +
             "); nothing withdrawn");
    } else {
        // The answer is recognised as the first tip after this count: with 2 tips shown before the
        // tap, the wait ends at 3 and the answer is the tip at index 2. The count must be taken
        // before the tap.
        const std::size_t tips = NetTips::Shown().size();
        const float before = LocalBalance();
        Tap(option->m_WithdrawBtn->node());
        Step("wallet: the 0.3 yuan option's withdraw tapped");
        // The slider check need not appear; after one second without it the step goes straight on
        // to waiting for the answer.
        if (run.RunUntil([] { return OpenPanel<WeChatVerificationPanel>() != nullptr; }, 1.0)) {
            SolveSliderCheck(run);
        }
        if (!run.RunUntil([tips] { return NetTips::Shown().size() > tips; }, 20.0)) {
            return Fail("the withdrawal got no answer");
        }
        run.Settle(10.0);
        const std::string answer = NetTips::Shown()[tips].text;
        // Success is decided by the exact wording of the tip. Any other text counts as a refusal,
        // so a change to that message must be made here too.
        withdrew = answer == "恭喜您,提现成功!";
        // The refresh must come before the step line below, which subtracts the new balance from
        // the one saved before the tap.
        if (!RefreshAccount(run, "after the withdrawal")) {
            return false;
        }
        // The option's button withdraws at the player's ratio gear, which may take more than
        // the option's amount.
        Step(withdrew ? "withdrawal: paid, " + Yuan(before - LocalBalance()) + " withdrawn (" +
                            answer + ")"
                      : "withdrawal: refused (" + answer + "); nothing withdrawn");
    }
    return true;
}

bool ShowHistory(Runner& run, bool withdrew) {
    OpenWithdrawalRecordPanel();
    // Finds the first active child whose amount text is filled in, so hidden rows and rows without
    // data yet are passed over. It doubles as the wait's condition and as the lookup afterwards.
    auto firstRow = []() -> WithdrawalRerodItem* {
        WithdrawalRecordPanel* panel = OpenPanel<WithdrawalRecordPanel>();
        if (!panel || !panel->shown() || !panel->Ctrl()) {
            return nullptr;
        }
        engine::Node* content = panel->Ctrl()->Content;
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            engine::Node* child = content->GetChild(i);
            auto* row = child->GetComponent<WithdrawalRerodItem>();
            if (row && child->activeSelf() && row->GoldText && !row->GoldText->text().empty()) {
                return row;
            }
        }
        return nullptr;
    };
    if (!run.RunUntil([&firstRow] { return firstRow() != nullptr; }, 10.0)) {
        // An empty history is an error only after a paid withdrawal; after a refusal, or with
        // nothing tried, it is merely printed.
        if (withdrew) {
            return Fail("the withdrawal history shows no record");
        }
        Step("withdrawal history: no records");
    } else {
        WithdrawalRerodItem* row = firstRow();
        Step("withdrawal history: first record " + row->StateText->text() + " " +
             row->DateTimeText->text() + " " + row->GoldText->text());
    }
    if (WithdrawalRecordPanel* panel = OpenPanel<WithdrawalRecordPanel>()) {
        PointerEventData data;
        panel->OnCloseBtnClock(data);
    }
    if (MyPursePanel* wallet = OpenPanel<MyPursePanel>()) {
        PointerEventData data;
        wallet->OnCloseBtnClick(data);
    }
    if (!run.RunUntil([] { return OpenPanel<MyPursePanel>() == nullptr; }, 5.0)) {
        return Fail("the wallet did not close");
    }
    Step("wallet closed");
    return true;
}

bool CheckBalances(Runner& run, colorgame::GameSession& session) {
    if (!RefreshAccount(run, "last account refresh")) {
        return false;
    }
    const float local = LocalBalance();
    const std::string hud = HudBalanceText();
    Step("final local balance: " + Yuan(local));
    Step("final HUD figure: " + hud);
    if (sandbox::Server* server = session.server()) {
        std::int64_t cid = 0;
        const std::string& id = PlayerDataMgr::Instance().m_UserInfoRecords.GetUserInfo().id;
        // The whole id must be a number: "12a" parses as 12 but stops before the end, and an empty
        // id gives an error, so both fail here instead of looking up a wrong account.
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), cid);
        if (ec != std::errc() || end != id.data() + id.size()) {
            return Fail("the player's id '" + id + "' is not the ledger's number");
        }
        const float ledger = sandbox::CoinsToYuan(server->Data().Balance(cid));
        Step("final ledger balance: " + Yuan(ledger));
        // Compared in whole coins, the ledger's unit: the two floats carry the same coins.
        if (std::llround(static_cast<double>(local) * sandbox::kCoinsPerYuan) !=
            std::llround(static_cast<double>(ledger) * sandbox::kCoinsPerYuan)) {
            return Fail("the local balance " + Yuan(local) + " is not the ledger's " +
                        Yuan(ledger));
        }
    } else {
        // An outside server's ledger is not ours to read.
        Step("ledger not compared: the game plays against an outside server");
    }
    // The figure is the balance times the multiplier to two places, then "元".
    const std::string unit = "元";
    const double multiplier = StoreBackend::Prefs().GetFloat("ActualMultiplier", 0.0f);
    const double expected = static_cast<double>(local) * multiplier;
    // Sizes are in bytes, and the strict comparison leaves at least one byte for the number. With
    // "12.34元" the number is "12.34", the dot is at 2, and 5 - 2 = 3 means the dot and two digits.
    const bool hasUnit =
        hud.size() > unit.size() && hud.compare(hud.size() - unit.size(), unit.size(), unit) == 0;
    const std::string number = hasUnit ? hud.substr(0, hud.size() - unit.size()) : "";
    const std::size_t dot = number.find('.');
    const bool twoPlaces = dot != std::string::npos && number.size() - dot == 3;
    // Rounding to two places moves a figure by at most 0.005; the little extra absorbs float
    // error. For an expected 12.345, both 12.34 and 12.35 pass, while 12.36 is 0.015 away and
    // fails.
    if (!hasUnit || !twoPlaces ||
        std::fabs(std::strtod(number.c_str(), nullptr) - expected) > 0.0051) {
        return Fail("the HUD figure " + hud + " does not follow from the balance " + Yuan(local) +
                    " x " + std::to_string(multiplier));
    }
    Step("economy: balances equal (local = ledger = " + Yuan(local) + "), the HUD shows " + hud);
    return true;
}

}  // namespace

std::string HudBalanceText() {
    // The reward HUD's own balance text while it is up; otherwise the figure its rule gives.
    if (UIManager* ui = UIManager::Instance()) {
        GameBtnPanel* hud = ui->GetPanel<GameBtnPanel>();
        if (hud && hud->shown() && hud->Ctrl() && hud->Ctrl()->UserGoldText) {
            return hud->Ctrl()->UserGoldText->text();
        }
    }
    // The same product that CheckBalances expects, though multiplied as floats. Without a stored
    // multiplier the default of 0 makes the figure zero.
    const float amount = PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount();
    const float multiplier = StoreBackend::Prefs().GetFloat("ActualMultiplier", 0.0f);
    return FormatNumber(static_cast<double>(amount * multiplier), "0.00") + "元";
}

bool PlayNovicePacket(Runner& run) {
    if (!run.RunUntil(Painting, 30.0)) {
        return Fail("no picture started on the game screen");
    }
    Step("balance at the start: " + Yuan(LocalBalance()));
    run.Wait(0.5);
    if (!AutoColourOnce(run)) {
        return false;
    }
    if (!run.RunUntil([] { return Packet() != nullptr; }, 0.5)) {
        Step("novice packet: not offered (taken on an earlier run)");
        return true;
    }
    // The title tells the free packet from a video one, and the label chosen from it decides
    // whether TakePacket marks the paid packet as taken. A missing param counts as the video kind.
    const RedPacketPanelParam* param = Packet()->param();
    const bool novice = param && param->Title == "新人红包";
    if (!TakePacket(run, novice ? "novice packet (free)" : "automatic-colouring packet (video)")) {
        return false;
    }
    // The packet goes on with the pop-up order, which ends in the day's gift.
    TakeTodaysGift(run, 1.0);
    return true;
}

// The && chain fixes the order and stops at the first failure. WithdrawSmallest fills withdrew
// before ShowHistory receives it by value, so those two must not be swapped.
bool PlayEconomy(Runner& run, colorgame::GameSession& session) {
    bool withdrew = false;
    return PlayPaidPacket(run) && RefreshAccount(run, "account refresh") && PlayDailyTask(run) &&
           PlaySignIn(run) && WithdrawSmallest(run, withdrew) && ShowHistory(run, withdrew) &&
           CheckBalances(run, session);
}

}  // namespace autoplay
