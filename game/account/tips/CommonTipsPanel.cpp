/*
 * Fills the dialog from its parameter on each open and ties a native ad to the time it is up. Both
 * buttons lead to Confirm, which runs the OK action and then closes. m_nativeShown remembers that
 * this dialog put the ad up, so Close takes down only its own.
 */
#include "game/account/tips/CommonTipsPanel.h"

#include "engine/core/Node.h"
#include "game/account/tips/Tips.h"
#include "game/economy/CZelmor.h"
#include "game/ui/UIConst.h"

void CommonTipsPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    ContentText = view.Require<engine::ui::Text>("ContentText");
    OkBtn = view.Require<engine::ui::Button>("OkBtn");
    CloseBtn = view.Require<engine::ui::Button>("CloseBtn");
}

CommonTipsPanel::CommonTipsPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::CommonTipsPanel), std::move(param)) {
    RegisterTipsKinds();
}

CommonTipsPanelCtrl* CommonTipsPanel::Ctrl() const {
    return dynamic_cast<CommonTipsPanelCtrl*>(mCtrlBase.Get());
}

void CommonTipsPanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    CommonTipsPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_param = ParamAs<CommonTipsPanelParam>(param);
    if (!m_param) {
        // Without a matching parameter the dialog shows an empty text, keeps its close button and
        // has no actions to run.
        m_param = std::make_shared<CommonTipsPanelParam>();
    }
    const auto ok = PointerHandler::Bind<&CommonTipsPanel::OnOkBtnClick>(this);
    const auto close = PointerHandler::Bind<&CommonTipsPanel::OnCloseBtnClick>(this);
    // Opening again while shown must not attach the handlers a second time.
    UIEvent::RemoveListener(ctrl->OkBtn->node(), PointerEventKind::Click, ok);
    UIEvent::RemoveListener(ctrl->CloseBtn->node(), PointerEventKind::Click, close);
    UIEvent::AddListener(ctrl->OkBtn->node(), PointerEventKind::Click, ok);
    UIEvent::AddListener(ctrl->CloseBtn->node(), PointerEventKind::Click, close);
    ctrl->ContentText->SetText(m_param->TipStr);
    ctrl->CloseBtn->node()->SetActive(m_param->isShowCloseBtn);
    CZelmor& zelmor = CZelmor::Instance();
    // A second open before the close finds m_nativeShown set and does not request the ad again. If
    // none is available, the dialog opens without one.
    if (!m_nativeShown && zelmor.IsAvailableNative()) {
        zelmor.ShowNativeAD();
        zelmor.nativeIsShowed = true;
        m_nativeShown = true;
    }
    // Runs last, when text, buttons and ad are in place, and on repeated opens too.
    if (m_param->OpenAction) {
        m_param->OpenAction();
    }
}

void CommonTipsPanel::Confirm() {
    // The action may open this dialog again with a new text: take it before closing.
    const engine::Action action = m_param ? m_param->OkBtnAction : engine::Action{};
    // A copy is run, not the member itself, because opening this dialog from within the action
    // replaces m_param while the action is still running.
    if (action) {
        action();
    }
    Close();
}

void CommonTipsPanel::OnOkBtnClick(PointerEventData&) {
    Confirm();
}

void CommonTipsPanel::OnCloseBtnClick(PointerEventData&) {
    Confirm();
}

void CommonTipsPanel::Close(engine::Action callBack) {
    if (CommonTipsPanelCtrl* ctrl = Ctrl(); ctrl && !ctrl->m_AlwaysShow) {
        UIEvent::RemoveListener(ctrl->OkBtn->node(), PointerEventKind::Click,
                                PointerHandler::Bind<&CommonTipsPanel::OnOkBtnClick>(this));
        UIEvent::RemoveListener(ctrl->CloseBtn->node(), PointerEventKind::Click,
                                PointerHandler::Bind<&CommonTipsPanel::OnCloseBtnClick>(this));
    }
    UIBasePanel::Close(std::move(callBack));
    // Hides the ad, then loads one for a later dialog. Clearing the flag keeps a second Close from
    // doing this again.
    if (m_nativeShown) {
        CZelmor& zelmor = CZelmor::Instance();
        zelmor.HideNative();
        zelmor.LoadNativeAD();
        zelmor.nativeIsShowed = false;
        m_nativeShown = false;
    }
}
