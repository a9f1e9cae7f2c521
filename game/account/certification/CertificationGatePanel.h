#pragma once
// What stays over the game screen when the start-up real-name form was closed unchecked: a
// masked notice whose one button leads back to the form, so play stays shut until a check
// succeeds.

#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class CertificationGatePanelParam : public UIOpenParameterBase {
public:
    CertificationGatePanelParam() = default;
    explicit CertificationGatePanelParam(engine::Action back) : BackAction(std::move(back)) {}
    // Runs once the notice has closed on its button: opens the form again.
    engine::Action BackAction;
};

class CertificationGatePanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* goBtn = nullptr;
    void Bind(const engine::ui::ViewBinder& view) override;
};

class CertificationGatePanel : public UIBasePanel {
public:
    static constexpr std::string_view Name = "CertificationGatePanel";

    explicit CertificationGatePanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    void OnGoBtnClick(PointerEventData& data);

private:
    CertificationGatePanelCtrl* Ctrl() const;
    engine::Action m_back;
};
