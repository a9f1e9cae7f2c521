/*
 * Runs a card whose button does nothing but close it: OnOpen hooks the button once the controller
 * exists, the tap calls Close, and Close unhooks it again.
 */
#include "game/economy/wallet/WithdrawalNoticePanel.h"

#include "game/economy/wallet/Wallet.h"
#include "game/ui/UIConst.h"

void WithdrawalNoticePanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    CloseBtn = view.Require<engine::ui::Button>("CloseBtn");
}

WithdrawalNoticePanel::WithdrawalNoticePanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::WithdrawalNoticePanel), std::move(param)) {
    RegisterWalletKinds();
}

WithdrawalNoticePanelCtrl* WithdrawalNoticePanel::Ctrl() const {
    return dynamic_cast<WithdrawalNoticePanelCtrl*>(mCtrlBase.Get());
}

void WithdrawalNoticePanel::Attach(bool attach) {
    const PointerHandler close =
        PointerHandler::Bind<&WithdrawalNoticePanel::OnCloseBtnClick>(this);
    engine::Node* button = Ctrl()->CloseBtn->node();
    // The freshly bound handler stands for the same object and method as the earlier one, so this
    // drops an old listener before a new one goes in.
    UIEvent::RemoveListener(button, PointerEventKind::Click, close);
    if (attach) {
        UIEvent::AddListener(button, PointerEventKind::Click, close);
    }
}

void WithdrawalNoticePanel::OnOpen(UIOpenParam param) {
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    if (!Ctrl()) {
        return;
    }
    // Set only once the controller exists, so after an opening without one the next OnOpen tries
    // again.
    m_shown = true;
    Attach(true);
}

void WithdrawalNoticePanel::OnCloseBtnClick(PointerEventData&) {
    Close();
}

void WithdrawalNoticePanel::Close(engine::Action callBack) {
    if (!m_shown || !Ctrl()) {
        return;
    }
    m_shown = false;
    UIBasePanel::Close(std::move(callBack));
    Attach(false);
}
