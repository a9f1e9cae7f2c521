/*
 * Shows one of two reward nodes and waits for the close button. Opening runs the base class first,
 * then picks the node from a PlayerDataMgr flag and hooks the button. The tap updates
 * PlayerDataMgr, broadcasts the text "0.00" and then closes. m_shown guards this path, so a second
 * open or close does nothing.
 */
#include "game/economy/wallet/WeiXinWithdrawalPanel.h"

#include "game/economy/wallet/Wallet.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UIConst.h"

void WeiXinWithdrawalPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    Reward10 = view.RequireNode("Reward10");
    Reward88 = view.RequireNode("Reward88");
    BtnClose = view.Require<engine::ui::Button>("BtnClose");
}

WeiXinWithdrawalPanel::WeiXinWithdrawalPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::WeiXinWithdrawalPanel), std::move(param)) {
    RegisterWalletKinds();
}

WeiXinWithdrawalPanelCtrl* WeiXinWithdrawalPanel::Ctrl() const {
    return dynamic_cast<WeiXinWithdrawalPanelCtrl*>(mCtrlBase.Get());
}

// Removes the listener before adding it, so repeated attaching cannot make one tap count twice.
// Ctrl() is not checked here; both callers do that first.
void WeiXinWithdrawalPanel::Attach(bool attach) {
    const PointerHandler close =
        PointerHandler::Bind<&WeiXinWithdrawalPanel::OnCloseBtnClick>(this);
    engine::Node* button = Ctrl()->BtnClose->node();
    UIEvent::RemoveListener(button, PointerEventKind::Click, close);
    if (attach) {
        UIEvent::AddListener(button, PointerEventKind::Click, close);
    }
}

void WeiXinWithdrawalPanel::OnOpen(UIOpenParam param) {
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    WeiXinWithdrawalPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_shown = true;
    const bool credited = PlayerDataMgr::Instance().hasFristShowAdFree();
    ctrl->Reward10->SetActive(credited);
    ctrl->Reward88->SetActive(!credited);
    Attach(true);
}

void WeiXinWithdrawalPanel::OnCloseBtnClick(PointerEventData&) {
    if (!m_shown) {
        return;
    }
    PlayerDataMgr::Instance().OnSetFristShowAdFree();
    EventManager::OnUserAccountInfoRefreshZYB().BroadCastEvent("0.00");
    Close();
}

void WeiXinWithdrawalPanel::Close(engine::Action callBack) {
    if (!m_shown || !Ctrl()) {
        return;
    }
    // Cleared first, so a Close called again from within the base close or callBack returns at
    // once.
    m_shown = false;
    UIBasePanel::Close(std::move(callBack));
    Attach(false);
    EventManager::OnCloseEndPos().BroadCastEvent();
}
