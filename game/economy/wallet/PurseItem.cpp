/*
 * Fills one option row and turns its withdraw tap into a broadcast. OnInit copies the option,
 * RefreshItem writes its texts, and RefreshProgress compares the player's coins with the cost and
 * sets the state. ItemState stores that state and switches the buttons to match, and
 * OnWithdrawBtnClick reads it back to decide whether to refuse. The row sends no request itself;
 * the wallet panel listens for the broadcast and does that. BindView comes first on these paths,
 * since a row may be filled before Start runs.
 */
#include "game/economy/wallet/PurseItem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ViewTemplate.h"
#include "game/account/bind/BindWechat.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Money.h"
#include "game/net/NetTips.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/UserData.h"
#include "game/ui/ToolsUi.h"

namespace {}  // namespace

// Goes through whole millionths: 0.3 yuan is 300000 of them, hence 3000 coupons.
long long PurseItem::Coupons(float yuan) {
    // One coupon is a hundred millionths of a yuan; a float product would lose the last one.
    return money::Micros(static_cast<double>(yuan)) / 100;
}

std::string PurseItem::AmountText(float yuan) {
    const double value = static_cast<double>(yuan);
    // Wholeness is tested on the integer millionths, not on the float: 1 yuan leaves remainder 0
    // and prints without decimals, 0.3 leaves 300000 and prints with one.
    const bool whole = money::Micros(value) % 1000000 == 0;
    return (whole ? Format("{0}", yuan) : FormatNumber(value, "0.0")) + "元";
}

// Cheap to call again, so methods that touch the widgets call it themselves and need no set order
// between OnInit and Start.
void PurseItem::BindView() {
    if (m_bound) {
        return;
    }
    m_bound = true;
    using engine::ui::Button;
    using engine::ui::Text;
    const engine::ui::ViewBinder view(node(), "PurseItem");
    m_WithdrawBtn = view.Require<Button>("ItemWithdrawBtn");
    m_HaveWithdrawalBtn = view.Require<Button>("ItemHaveWithdrawalBtn");
    m_GlodText = view.Require<Text>("ItemGlodText");
    m_ItemTitle = view.Require<Text>("ItemTitle");
    m_ProgressRect = view.Require<engine::ui::Image>("ItemProgressRect");
    m_ProgressNumText = view.Require<Text>("ItemProgressNumText");
    m_TipsNumText = view.Require<Text>("ItemTipsNumText");
    m_TipsNumObj = view.RequireNode("ItemTipsNumObj");
}

// Binding has to come first, because Attach uses both button pointers unchecked.
void PurseItem::Start() {
    BindView();
    Attach(true);
}

void PurseItem::OnDestroy() {
    Attach(false);
}

void PurseItem::Attach(bool attach) {
    // Also covers a row destroyed before its Start: nothing was attached, so OnDestroy stops here.
    if (attach == m_attached) {
        return;
    }
    m_attached = attach;
    const PointerHandler withdraw = PointerHandler::Bind<&PurseItem::OnWithdrawBtnClick>(this);
    const PointerHandler have = PointerHandler::Bind<&PurseItem::OnHaveWithdrawalBtnClick>(this);
    if (attach) {
        UIEvent::AddListener(m_WithdrawBtn->node(), PointerEventKind::Click, withdraw);
        UIEvent::AddListener(m_HaveWithdrawalBtn->node(), PointerEventKind::Click, have);
        // The subscription holds a raw pointer to this row. It must be released in OnDestroy, or a
        // later broadcast would call into a destroyed row.
        m_timesHandle = EventManager::OnPurseItemRefreshTimes().Subscribe(
            engine::Delegate<void(int, int)>::Bind<&PurseItem::RefreshWithdrawTimes>(this));
        return;
    }
    // The buttons go with the row; only the event outlives it.
    if (m_timesHandle) {
        m_timesHandle->Release();
        m_timesHandle.reset();
    }
}

void PurseItem::OnInit(const WithdrawRecords& data) {
    m_ItemData = data;
    RefreshItem();
}

void PurseItem::RefreshItem() {
    BindView();
    ToolsUi::SetShown(m_HaveWithdrawalBtn->node(), false);
    ToolsUi::SetShown(m_WithdrawBtn->node(), true);
    m_GlodText->SetText(AmountText(m_ItemData.withdrawAmount));
    m_ItemTitle->SetText(Format("消耗{0}红包券", Coupons(m_ItemData.withdrawAmount)));
    // A limit of 0 counts as not set, and dayLimit is preferred when both are given.
    if (m_ItemData.dayLimit != 0) {
        m_TipsNumText->SetText(Format("每天{0}次", m_ItemData.dayLimit));
    } else if (m_ItemData.lifeLimit != 0) {
        m_TipsNumText->SetText(Format("每天{0}次", m_ItemData.lifeLimit));
    } else {
        ItemState(State::NotTimes);
    }
    RefreshProgress();
}

void PurseItem::RefreshProgress() {
    BindView();
    const long long cost = Coupons(m_ItemData.withdrawAmount);
    const int coins = PlayerDataMgr::Instance().m_UserAccountInfoData.userCoinsNum();
    // A free option is always within reach.
    const double progress = cost > 0 ? static_cast<double>(coins) / static_cast<double>(cost) : 1.0;
    const double fill = std::clamp(progress, 0.0, 1.0);
    m_ProgressRect->SetFillAmount(static_cast<float>(fill));
    m_ProgressNumText->SetText(FormatNumber(fill * 100.0, "0.00") + "%");
    ItemState(progress < 1.0 ? State::NotMoney : State::None);
}

// The event reaches all attached rows, so the sequence number picks the one it is meant for.
void PurseItem::RefreshWithdrawTimes(int sequence, int times) {
    if (sequence != m_ItemData.sequence) {
        return;
    }
    BindView();
    m_TipsNumText->SetText(Format("每天{0}次", times));
    ItemState(times <= 0 ? State::NotTimes : State::None);
}

void PurseItem::ItemState(State state) {
    BindView();
    m_ItemState = state;
    // NotMoney keeps the withdraw button visible, so a tap can explain the refusal; only NotTimes
    // swaps it for the other button.
    const bool withdrawable = state != State::NotTimes;
    ToolsUi::SetShown(m_TipsNumObj, withdrawable);
    ToolsUi::SetShown(m_WithdrawBtn->node(), withdrawable);
    ToolsUi::SetShown(m_HaveWithdrawalBtn->node(), !withdrawable);
}

void PurseItem::OnWithdrawBtnClick(PointerEventData&) {
    switch (m_ItemState) {
        case State::NotTimes:
            NetTips::ShowTextTip("当日次数不够");
            return;
        case State::NotMoney:
            NetTips::ShowTextTip("余额不足,无法提现!");
            return;
        case State::None:
            break;
    }
    const UserData* user = UserData::Instance();
    // Without a user, or with an empty open ID, the tap leads to the WeChat binding panel and the
    // withdrawal is not resumed here; the player has to tap again.
    if (!user || user->userOpenID.empty()) {
        OpenBindWechatPanel();
        return;
    }
    // MyPursePanel::OnCreatWithdraw receives this while the wallet is open.
    EventManager::OnCreatWithdraw().BroadCastEvent(m_ItemData);
}

void PurseItem::OnHaveWithdrawalBtnClick(PointerEventData&) {
    NetTips::ShowTextTip("已经领取过了。");
}
