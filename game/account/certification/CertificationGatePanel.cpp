/*
 * Holds the opener's BackAction while the notice is up and passes it to the base Close as the
 * callback when the button is tapped. OnOpen stores the action and attaches the handler, and Close
 * detaches it.
 */
#include "game/account/certification/CertificationGatePanel.h"

#include <string>

#include "engine/core/Node.h"
#include "game/account/certification/CertificationPanel.h"

void CertificationGatePanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    goBtn = view.Require<engine::ui::Button>("goBtn");
}

CertificationGatePanel::CertificationGatePanel(UIOpenParam param)
    : UIBasePanel(std::string(Name), std::move(param)) {
    RegisterCertificationKinds();
}

CertificationGatePanelCtrl* CertificationGatePanel::Ctrl() const {
    return dynamic_cast<CertificationGatePanelCtrl*>(mCtrlBase.Get());
}

void CertificationGatePanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    CertificationGatePanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    auto gate = ParamAs<CertificationGatePanelParam>(param);
    // Each open replaces the stored action; without a matching parameter it is empty and the
    // button merely closes the notice.
    m_back = gate ? gate->BackAction : engine::Action{};
    const auto go = PointerHandler::Bind<&CertificationGatePanel::OnGoBtnClick>(this);
    // Removed first, so that opening again while shown leaves one handler.
    UIEvent::RemoveListener(ctrl->goBtn->node(), PointerEventKind::Click, go);
    UIEvent::AddListener(ctrl->goBtn->node(), PointerEventKind::Click, go);
}

void CertificationGatePanel::OnGoBtnClick(PointerEventData&) {
    // The form opens after this notice has left the panel stack, so that it takes the mask.
    engine::Action back = std::move(m_back);
    m_back = {};
    Close(std::move(back));
}

void CertificationGatePanel::Close(engine::Action callBack) {
    // With m_AlwaysShow set the handler stays attached, though the base Close still runs.
    if (CertificationGatePanelCtrl* ctrl = Ctrl(); ctrl && !ctrl->m_AlwaysShow) {
        UIEvent::RemoveListener(ctrl->goBtn->node(), PointerEventKind::Click,
                                PointerHandler::Bind<&CertificationGatePanel::OnGoBtnClick>(this));
    }
    UIBasePanel::Close(std::move(callBack));
}
