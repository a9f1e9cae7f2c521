/*
 * Shows one dividend row and handles its claim. The state is worked out in layers:
 * RefreshDailyItem sets it from the player's level, SetItemBtn lays today's claim over that, and
 * IsGetReward, run from Start, may reopen or close the row once a day has passed since the last
 * claim. OnGetBtnClick sends the early rows straight to TaskReward and the long-term ones through
 * DetermineCurrentTask. The claim lists live in the shared player and task managers and are looked
 * up by the row's m_ItemData.index, so the data must be set before any of these checks mean
 * anything.
 */
#include "game/economy/dividends/DailyDividenItem.h"

#include <optional>
#include <vector>

#include "engine/ui/ViewTemplate.h"
#include "game/economy/CZelmor.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/ToolsUi.h"

namespace {

constexpr int kHundredthsPerYuan = 100;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

// Exactly 100 hundredths still takes the two-decimal form: 30 gives 0.30元 and 100 gives 1.00元,
// while 250 goes to the default form.
std::string DailyDividenItem::MoneyText(int amountHundredths) {
    const float yuan = static_cast<float>(amountHundredths) / kHundredthsPerYuan;
    return amountHundredths <= kHundredthsPerYuan ? Format("{0:N2}元", yuan)
                                                  : Format("{0}元", yuan);
}

void DailyDividenItem::BindView() {
    // OnInit, SetState, RefreshDailyItem and Start each call this, so whichever comes first binds
    // the view and the others return here.
    if (m_bound) {
        return;
    }
    m_bound = true;
    const engine::ui::ViewBinder view(node(), "DailyDividenItem");
    m_ItemTitleText = view.Require<engine::ui::Text>("m_ItemTitleText");
    sliderProgress = view.Require<engine::ui::Slider>("sliderProgress");
    m_GetBtn = view.RequireNode("m_GetBtn");
    m_GoToBtn = view.RequireNode("m_GoToBtn");
    m_ReceivedBtn = view.RequireNode("m_ReceivedBtn");
    m_ProgressNumText = view.Require<engine::ui::Text>("m_ProgressNumText");
    m_Money = view.Require<engine::ui::Text>("m_Money");
}

void DailyDividenItem::OnInit(const DailyDividendsItemDatas& data) {
    BindView();
    m_ItemData = data;
    m_ItemTitleText->SetText(data.title);
    m_Money->SetText(MoneyText(data.amount));
    // The order matters: RefreshDailyItem sets GoTo or Get from the level alone, and SetItemBtn
    // then turns a row claimed today into Received. Swapped, a claimed row would show its claim
    // button again.
    RefreshDailyItem();
    SetItemBtn();
}

void DailyDividenItem::SetTextNum(int value, int goal) {
    // The text is not capped at the goal: level 12 against a goal of 10 reads 12/10.
    m_ProgressNumText->SetText(std::to_string(value) + "/" + std::to_string(goal));
    sliderProgress->SetRange(0.0f, static_cast<float>(goal));
    sliderProgress->SetValue(static_cast<float>(value), false);
}

void DailyDividenItem::SetState(State state) {
    BindView();
    m_State = state;
    ToolsUi::SetShown(m_GetBtn, state == State::Get);
    ToolsUi::SetShown(m_GoToBtn, state == State::GoTo);
    ToolsUi::SetShown(m_ReceivedBtn, state == State::Received);
}

void DailyDividenItem::RefreshDailyItem() {
    BindView();
    const int level = PlayerDataMgr::Instance().CurLevel();
    const int goal = m_ItemData.completeNum;
    SetTextNum(level, goal);
    // Reaching the goal is enough: level 10 of 10 gives Get, level 9 gives GoTo.
    SetState(level < goal ? State::GoTo : State::Get);
    TaskPanelDataMgr::Instance().OnSetDailyDividendsTaskComplete(m_ItemData.index, m_State);
}

bool DailyDividenItem::ClaimedToday() const {
    const std::vector<int>& claimed = TaskPanelDataMgr::Instance().DailyDividendsTaskState();
    const int index = m_ItemData.index;
    // An index outside the list counts as not claimed, so a row without an entry stays usable and
    // no read goes out of range.
    return index >= 0 && index < static_cast<int>(claimed.size()) &&
           claimed[static_cast<std::size_t>(index)] == 1;
}

void DailyDividenItem::SetItemBtn() {
    if (!IsShowBtn && ClaimedToday()) {
        SetState(State::Received);
    }
}

void DailyDividenItem::SetRefreshDailyItem() {
    SetState(State::Received);
}

void DailyDividenItem::OnRefreshItem() {
    RefreshDailyItem();
    SetItemBtn();
}

void DailyDividenItem::IsGetReward(DateTime now) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const std::vector<int>& collection = player.TaskCollection();
    // No claim recorded yet, so the state from the level stands. The same holds below when the
    // stored time cannot be parsed or less than 86400 seconds have passed.
    if (collection.empty()) {
        return;
    }
    const std::optional<DateTime> last = DateTime::TryParse(player.GetEveryTaskTime());
    if (!last || now.SecondsSince(*last) < kSecondsPerDay) {
        return;
    }
    const int index = m_ItemData.index;
    if (index < 0 || index >= static_cast<int>(collection.size())) {
        // Claims out of index order leave rows without an entry; such a row keeps its ordinary
        // state (claimable once its level is reached), so it stays usable.
        return;
    }
    // With entries 0, 1, 2, row 1 finds its own index and reopens. With the single entry 1, row 0
    // finds a different value and shows Received.
    if (collection[static_cast<std::size_t>(index)] == index) {
        SetState(State::Get);
        // Lets the reopened row pass the ClaimedToday test in SetItemBtn and OnGetBtnClick until
        // TaskReward clears it.
        IsShowBtn = true;
    } else {
        SetState(State::Received);
    }
}

void DailyDividenItem::AttachButtons(bool attach) {
    UIEvent::BindClicks(
        {{m_GetBtn, PointerHandler::Bind<&DailyDividenItem::OnGetBtnClick>(this)},
         {m_GoToBtn, PointerHandler::Bind<&DailyDividenItem::OnGoToBtnClick>(this)},
         {m_ReceivedBtn, PointerHandler::Bind<&DailyDividenItem::OnReceivedBtnClick>(this)}},
        attach);
}

void DailyDividenItem::Start() {
    BindView();
    IsGetReward(Tools::GetServerDate());
    AttachButtons(true);
}

void DailyDividenItem::OnDestroy() {
    // The button nodes are null until BindView has run, so an unbound row has nothing to detach.
    if (m_bound) {
        AttachButtons(false);
    }
}

void DailyDividenItem::OnGetBtnClick(PointerEventData&) {
    // Only a showing claim button pays, and a row claimed today never again: a second tap, or
    // a tap before the panel caught up, asks for nothing.
    if (m_State != State::Get || (ClaimedToday() && !IsShowBtn)) {
        return;
    }
    const int index = m_ItemData.index;
    TaskPanelDataMgr::Instance().OnSetDailyDivIndex(index);
    // Rows 0 and 1 pay at once and rows 2 to 7 check their conditions; a tap on any other index
    // pays nothing.
    if (index >= 0 && index < FirstLongTermRow) {
        TaskReward();
    } else if (index >= FirstLongTermRow && index <= LastLongTermRow) {
        DetermineCurrentTask();
    }
}

void DailyDividenItem::DetermineCurrentTask() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const int days = player.EightiethNum();
    // The days are tested first, so a player short of both conditions sees just the days tip: 5
    // days gives 2 more to go. The 80 here and the 40 in the level tip are written into the texts
    // and must be changed along with the rules.
    if (days < EightiethDaysNeeded) {
        NetTips::ShowTextTip(Format("每天涂色80张，再涂{0}天", EightiethDaysNeeded - days));
        return;
    }
    const int level = TaskPanelDataMgr::Instance().GetUserLevel(player.TotalFinishNum());
    if (level >= LongTermLevel) {
        TaskReward();
    } else {
        // At level 37 the tip asks for 3 more levels.
        NetTips::ShowTextTip(Format("达到40级，再升{0}级", LongTermLevel - level));
    }
}

void DailyDividenItem::TaskReward() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const int index = m_ItemData.index;
    CZelmor::SetPlayADBtnType("Dailytask");
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->Play("Audio/zaici", false, GlobalConfig::AudioBgmVolume);
    }
    // Writes through the returned reference into the player data; IsGetReward measures its day
    // from this value.
    player.GetEveryTaskTime() = Tools::GetServerDate().ToDateString();
    TaskPanelDataMgr::Instance().OnChangeDailyDividenTaskState(index);
    std::vector<int>& collection = player.TaskCollection();
    // Adds at most one entry, and none when the list already reaches this index, so claiming the
    // same row on a later day does not lengthen it.
    if (static_cast<int>(collection.size()) < index + 1) {
        collection.push_back(index);
    }
    // Marked claimed before the answer: a failed payment leaves the row claimed, as the
    // server's tip says.
    NetworkManager::Instance().SetNewSceneReward("real_withdrawal",
                                                 std::to_string(m_ItemData.completeNum));
    IsShowBtn = false;
    // Must precede the OnRefreshSort broadcast: the panel's sort looks for rows whose received
    // button is showing.
    SetRefreshDailyItem();
    // Saved after the time and the claim list have both been changed, so the two go out together.
    player.SaveUserConentOne();
    EventManager::OnShowDailyRedIcon().BroadCastEvent();
    EventManager::OnRefreshSort().BroadCastEvent();
}

void DailyDividenItem::OnGoToBtnClick(PointerEventData&) {}

void DailyDividenItem::OnReceivedBtnClick(PointerEventData&) {
    NetTips::ShowTextTip("今天已领取过了哦");
}
